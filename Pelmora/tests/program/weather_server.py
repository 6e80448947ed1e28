#!/usr/bin/env python3
"""A weather and city-lookup service for the program tests, on 127.0.0.1.

    weather_server.py TEMPERATURE ICON

Prints "port N" once it listens. The weather path answers every location
code with that temperature (degrees Fahrenheit) and icon code; the city
search answers every text with two cities. Each request's path is printed on
its own line.
"""

import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

TEMPERATURE, ICON = sys.argv[1], sys.argv[2]
WEATHER = ("<?xml version=\"1.0\"?><adc_Database><CurrentConditions><Temperature>%s</Temperature>"
           "<WeatherIcon>%s</WeatherIcon></CurrentConditions></adc_Database>" % (TEMPERATURE, ICON)).encode()
CITIES = ("<?xml version=\"1.0\"?><adc_Database><CityList>"
          "<location city=\"New York\" state=\"NY\" postal=\"NAM|US|NY|NEW YORK\"/>"
          "<location city=\"New York Mills\" state=\"MN\" postal=\"NAM|US|MN|NEW YORK MILLS\"/>"
          "</CityList></adc_Database>").encode()


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        print(self.path, flush=True)
        if self.path.startswith("/adcbin/apple/Apple_Weather_Data.asp"):
            body = WEATHER
        elif self.path.startswith("/adcbin/apple/Apple_find_city.asp"):
            body = CITIES
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
print("port %d" % server.server_address[1], flush=True)
server.serve_forever()
