#!/usr/bin/env python3
"""A weather and city-lookup service for the program tests, on 127.0.0.1.

    weather_server.py TEMPERATURE ICON

Prints "port N" once it listens. The weather path answers every location
code with that temperature (degrees Fahrenheit) and icon code; the city
search answers every text with two cities. Each request's path is printed on
its own line.
"""

import sys

from test_http import serve

TEMPERATURE, ICON = sys.argv[1], sys.argv[2]
WEATHER = ("<?xml version=\"1.0\"?><adc_Database><CurrentConditions><Temperature>%s</Temperature>"
           "<WeatherIcon>%s</WeatherIcon></CurrentConditions></adc_Database>" % (TEMPERATURE, ICON)).encode()
CITIES = ("<?xml version=\"1.0\"?><adc_Database><CityList>"
          "<location city=\"New York\" state=\"NY\" postal=\"NAM|US|NY|NEW YORK\"/>"
          "<location city=\"New York Mills\" state=\"MN\" postal=\"NAM|US|MN|NEW YORK MILLS\"/>"
          "</CityList></adc_Database>").encode()


def answer(path):
    if path.startswith("/adcbin/apple/Apple_Weather_Data.asp"):
        return WEATHER, "text/xml"
    if path.startswith("/adcbin/apple/Apple_find_city.asp"):
        return CITIES, "text/xml"
    return None


serve(answer)
