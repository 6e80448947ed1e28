#pragma once

// What a status window hands its owner: the Escape key pressed in it (the
// window consumes the key either way; by default nothing more happens).
class WTKStatusWindowDelegate
{
public:
    virtual ~WTKStatusWindowDelegate();

    virtual void _escapeKeyPressed();
};
