#pragma once
// The camera beside an activity's next-level button: at the level's ending the child can
// keep the finished look. A tap draws the activity's layer into an off-screen canvas with
// the frame's buttons, the level's panels and the hint overlay hidden, saves it as a PNG
// in the writable folder under the level's own name and hands that name to the host's
// gallery. Only a saved picture is celebrated (the shutter sound and a white flash); a
// picture that could not be made or written is said on screen instead.
#include <span>
#include <string>

#include "base/geometry.h"
#include "gfx/picture_write.h"
#include "scene/label.h"
#include "scene/node.h"
#include "scene/sprite.h"

namespace look_camera_layout {

inline constexpr const char* kButtonImage = "CameraBtn.png";
// Centre to centre from the next-level button: to its left, clear of its image (150 wide)
// by about 20 points.
inline constexpr engine::Vec2 kBesideNextButton{-160, 0};
inline constexpr int kUsedOpacity = 254;
// The saved picture's size: the design space, one pixel a point.
inline constexpr int kPictureWidth = 768;
inline constexpr int kPictureHeight = 1024;
inline constexpr engine::Vec2 kPictureCentre{384, 512};
// Behind the scene, where a hidden panel leaves nothing: the night of the palette, so the
// picture has no transparent holes in a gallery.
inline constexpr engine::Color4F kPictureBackdrop{29 / 255.0f, 17 / 255.0f, 64 / 255.0f, 1};
// "Look_Level1.png" to "Look_Level8.png", and the name the host is given.
inline constexpr const char* kPictureFile = "Look_Level%d.png";
inline constexpr const char* kPictureForHost = "/Look_Level%d.png";

inline constexpr const char* kShutterSound = "Camera.mp3";
// The picture is compressed and written beside the game; its shutter sounds this long
// after the tap (a camera's own small lag), when the write is as good as always done.
inline constexpr double kSavedAfter = 0.2;
inline constexpr engine::Color4B kFlashColour{255, 255, 255, 255};
inline constexpr double kFlashSeconds = 0.4;
// The button takes another picture this long after the shutter, once the flash is over.
inline constexpr double kReadyAgainAfter = 0.5;

inline constexpr const char* kFailedText = "The picture could not be saved.";
inline constexpr const char* kMessageFont = "Marker Felt.ttf";
inline constexpr float kMessageSize = 40;
inline constexpr engine::Color4B kMessageColour{255, 248, 238, 255};  // cream
inline constexpr engine::Color4B kMessageOutline{42, 20, 51, 255};    // the outline plum
inline constexpr int kMessageOutlineWidth = 3;
inline constexpr engine::Vec2 kMessagePosition{384, 512};  // on screen
inline constexpr double kMessageSeconds = 2.5;
inline constexpr double kMessageFadeSeconds = 0.5;

// Above every node an activity has (its hint overlay stands at 500).
inline constexpr int kOverlayZ = 10000;

}  // namespace look_camera_layout

// The file the level's picture is saved under in the writable folder, and the name given
// to the host.
std::string lookPictureFile(int level);
std::string lookPictureForHost(int level);

class LookCamera {
public:
    LookCamera() = default;
    // The button, hidden until show(), added to `layer` beside `nextButton` at `z`.
    LookCamera(engine::Node* layer, int level, engine::Vec2 nextButton, int z);
    LookCamera(LookCamera&&) = default;
    LookCamera& operator=(LookCamera&&) = default;
    // A picture still being written when the level goes is finished and handed to the
    // host all the same: what the child kept is not lost by leaving at once.
    ~LookCamera();

    engine::Sprite* button() const { return button_; }
    // The failure message while it is up, else null.
    engine::Label* message() const { return message_; }
    bool isReady() const;
    // Taps that tried to take a picture, saved or not.
    int picturesTried() const { return tried_; }

    void show();
    // Takes the picture with the frame's own nodes and the level's `hidden` ones out of
    // it and starts saving it; true when it was drawn and its write started. The
    // shutter, the flash and the host's gallery follow kSavedAfter later, once it is
    // written; a picture that could not be made or written is said on screen instead.
    bool takePicture(std::span<engine::Node* const> hidden);

private:
    engine::Image capture(std::span<engine::Node* const> hidden);
    void finishPicture();
    void flash();
    void sayFailed();

    engine::Node* layer_ = nullptr;
    int level_ = 0;
    int tried_ = 0;
    engine::Sprite* button_ = nullptr;
    engine::Node* flash_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::PictureWrite write_;
};
