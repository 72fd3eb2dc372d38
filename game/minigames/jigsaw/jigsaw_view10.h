#pragma once
// The jigsaw: one of three pictures (WhichMG_SubItm) cut into twelve pieces. A shadow of
// the picture shows where they go; a tray offers four pieces at a time in a shuffled order.
// A piece dropped on its own place snaps in, otherwise it flies back to the tray. With all
// twelve in, the full picture fades in and the game returns to the hub.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "common/activity.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class Jigsaw_View10 : public Activity {
public:
    static constexpr int kPieceCount = 12;
    using Order = std::array<int, kPieceCount>;

    Jigsaw_View10();
    static std::unique_ptr<engine::Scene> createScene();

    // The shuffle: Fisher-Yates run from the front, drawing from a minimal-standard
    // generator seeded with `seed`.
    static Order shuffledOrder(std::uint32_t seed);

    void OpenThumb();
    void RandomVocal();

    engine::Sprite* background() const { return background_; }
    engine::Sprite* targetPiece(int k) const { return targetPieces_[k - 1]; }
    engine::Sprite* thumb(int k) const { return thumbs_[k - 1]; }
    engine::Sprite* dragPiece(int k) const { return dragPieces_[k - 1]; }
    engine::Sprite* fullPicture() const { return fullPicture_; }
    const Order& pieceOrder() const { return pieceOrder_; }
    int placedCount() const { return placedCount_; }
    bool isDragging() const { return dragging_; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    bool toolInHand() const override { return dragging_; }
    // A piece lands where the finger lets go.
    bool dropsWhereReleased() const override { return true; }
    const char* heldToolName() const override;
    std::optional<HintDrag> idleHint() const override;

private:
    void placePiece(int k);
    void returnPiece(int k);
    void finish();

    engine::Sprite* background_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    std::array<engine::Sprite*, kPieceCount> targetPieces_{};
    engine::Sprite* fullPicture_ = nullptr;
    std::array<engine::Sprite*, kPieceCount> thumbs_{};
    std::array<engine::Sprite*, kPieceCount> dragPieces_{};
    engine::Sprite* dropMarker_ = nullptr;
    engine::ParticleSystem* placeBurst_ = nullptr;
    engine::ParticleSystem* finishBurst_ = nullptr;

    Order pieceOrder_{};
    int trayCounter_ = 0;
    int placedCount_ = 0;
    int selectedPiece_ = 1;
    bool dragging_ = false;
    engine::Vec2 dragHome_;
};
