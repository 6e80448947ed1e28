#pragma once

class QImage;

// What the picture well of an identity row asks and tells its owner about a
// dropped picture: whether a picture may be taken now (by default not, so
// the drop is refused), and the end of the crop panel with the chosen
// picture (return code 1 when accepted; by default nothing happens).
class WTKIdentityImageViewDelegate
{
public:
    virtual ~WTKIdentityImageViewDelegate();

    virtual bool imageViewState() const;
    virtual void pictureTakerDidEnd(int returnCode, const QImage &image);
};
