/*
 * Plays sounds through a Web Audio context kept in Module.gvAudio, which the EM_JS functions
 * share. load() hands a file's bytes to the page once, and decoding finishes later;
 * gv_audio_start() makes an entry for the sound and starts it at once or queues it until then.
 * Sources feed a music or an effects gain, and through it the output. Effects are found again by
 * the id playEffect() returned, while music has a single slot.
 */
#include "audio/web/web_audio.h"

#include <emscripten.h>

#include <optional>
#include <vector>

#include "platform/files.h"

namespace engine {
namespace {

EM_JS(void, gv_audio_open, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    var a = Module.gvAudio = {ctx: Ctx ? new Ctx() : null, sounds: {}, effects: {}, music: null};
    if (!a.ctx) return;
    a.musicGain = a.ctx.createGain();
    a.effectsGain = a.ctx.createGain();
    a.musicGain.connect(a.ctx.destination);
    a.effectsGain.connect(a.ctx.destination);
    // Browsers start audio suspended until the person touches the page.
    var wake = function() { if (a.ctx.state !== "running") a.ctx.resume(); };
    ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function(kind) {
        // Listening in the capture phase runs wake even if a page element stops the event.
        window.addEventListener(kind, wake, true);
    });
});
EM_JS(void, gv_audio_close, (), {
    var a = Module.gvAudio;
    if (a && a.ctx) a.ctx.close();
    Module.gvAudio = null;
});
// The bytes are copied out of the program's memory: decoding takes them over.
EM_JS(void, gv_audio_load, (const char* name, const unsigned char* bytes, int size), {
    var a = Module.gvAudio;
    if (!a || !a.ctx) return;
    var key = UTF8ToString(name);
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var sound = a.sounds[key] = {buffer: null, failed: false, waiting: []};
    a.ctx.decodeAudioData(copy, function(buffer) {
        sound.buffer = buffer;
        // The buffer is set before this, because the queued starts read it.
        sound.waiting.forEach(function(start) { start(); });
        sound.waiting = [];
    }, function() {
        sound.failed = true;
        sound.waiting = [];
        console.warn("cannot decode sound " + key);
    });
});
// Starts the sound when it is decoded; calls ended() when it has finished (not a loop's).
EM_JS(void, gv_audio_start, (const char* name, int id, int loop, int music), {
    var a = Module.gvAudio;
    if (!a || !a.ctx) return;
    var sound = a.sounds[UTF8ToString(name)];
    if (!sound || sound.failed) return;
    var entry = {source: null, stopped: false, startedAt: 0, offset: 0, sound: sound, loop: !!loop};
    var start = function() {
        // The sound may have been stopped while it was being decoded.
        if (entry.stopped) return;
        // A buffer source can be started just once, so a resume builds a new one.
        var source = a.ctx.createBufferSource();
        source.buffer = sound.buffer;
        source.loop = entry.loop;
        source.connect(music ? a.musicGain : a.effectsGain);
        source.onended = function() {
            // stop() fires onended as well. Pausing clears entry.source before the event arrives,
            // so a pause is not taken for the end of the track.
            if (entry.source !== source) return;
            entry.source = null;
            if (!entry.loop && !entry.paused) { entry.stopped = true; if (!music) delete a.effects[id]; }
        };
        // Wraps the position of a loop: 95 s into a 30 s sound resumes at 5 s. With the context's
        // clock at 100, startedAt becomes 95, so a pause at 110 saves 15.
        var offset = entry.offset % sound.buffer.duration;
        entry.startedAt = a.ctx.currentTime - offset;
        entry.source = source;
        source.start(0, offset);
    };
    entry.restart = start;
    if (music) {
        // The old track is marked stopped even without a source, so a start still queued for it
        // does nothing.
        if (a.music) { a.music.stopped = true; if (a.music.source) a.music.source.stop(); }
        a.music = entry;
    } else {
        // Registered before decoding is done, so the id can already be stopped and counts as
        // playing.
        a.effects[id] = entry;
    }
    if (sound.buffer) start(); else sound.waiting.push(start);
});
EM_JS(void, gv_audio_stop_effect, (int id), {
    var a = Module.gvAudio;
    var e = a && a.effects[id];
    if (!e) return;
    e.stopped = true;
    if (e.source) { var s = e.source; e.source = null; s.stop(); }
    delete a.effects[id];
});
EM_JS(void, gv_audio_stop_all_effects, (), {
    var a = Module.gvAudio;
    if (!a) return;
    Object.keys(a.effects).forEach(function(id) {
        var e = a.effects[id];
        e.stopped = true;
        if (e.source) { var s = e.source; e.source = null; s.stop(); }
    });
    a.effects = {};
});
EM_JS(int, gv_audio_effect_count, (), {
    var a = Module.gvAudio;
    return a ? Object.keys(a.effects).length : 0;
});
// what: 0 pause, 1 resume, 2 stop.
EM_JS(void, gv_audio_music, (int what), {
    var a = Module.gvAudio;
    var m = a && a.music;
    if (!m || m.stopped) return;
    if (what === 0 && !m.paused) {
        m.paused = true;
        if (m.source) {
            // A source cannot pause, so its position is saved and the source dropped.
            m.offset = a.ctx.currentTime - m.startedAt;
            var s = m.source; m.source = null; s.stop();
        }
    } else if (what === 1 && m.paused) {
        m.paused = false;
        if (m.sound.buffer) m.restart(); else m.sound.waiting.push(m.restart);
    } else if (what === 2) {
        // This is final for the entry: the check above turns away a later resume, and playing
        // again takes a new gv_audio_start().
        m.stopped = true;
        if (m.source) { var s2 = m.source; m.source = null; s2.stop(); }
    }
});
// Music still being decoded, or held back by a suspended context, counts as playing.
EM_JS(int, gv_audio_music_playing, (), {
    var a = Module.gvAudio;
    var m = a && a.music;
    return m && !m.stopped && !m.paused ? 1 : 0;
});
EM_JS(void, gv_audio_volume, (int music, double volume), {
    var a = Module.gvAudio;
    if (!a || !a.ctx) return;
    (music ? a.musicGain : a.effectsGain).gain.value = volume;
});

}  // namespace

WebAudio::WebAudio() { gv_audio_open(); }

WebAudio::~WebAudio() { gv_audio_close(); }

// True means the bytes were handed over, not that they decode. A missing file is remembered too
// and is not looked for again.
bool WebAudio::load(const std::string& name) {
    if (auto known = loaded_.find(name); known != loaded_.end()) return known->second;
    const std::optional<std::vector<std::uint8_t>> bytes = Files::shared().readAsset(name, kMaxSoundFileBytes);
    const bool ok = bytes && !bytes->empty();
    // The page copies the bytes and the name before this returns, so both may go afterwards.
    if (ok) gv_audio_load(name.c_str(), bytes->data(), int(bytes->size()));
    loaded_[name] = ok;
    return ok;
}

void WebAudio::playMusic(const std::string& name, bool loop) {
    if (load(name)) gv_audio_start(name.c_str(), 0, loop, 1);
}

void WebAudio::pauseMusic() { gv_audio_music(0); }

void WebAudio::resumeMusic() { gv_audio_music(1); }

void WebAudio::stopMusic() { gv_audio_music(2); }

void WebAudio::setMusicVolume(float volume) { gv_audio_volume(1, clampVolume(volume)); }

bool WebAudio::isMusicPlaying() const { return gv_audio_music_playing() != 0; }

unsigned WebAudio::playEffect(const std::string& name, bool loop) {
    if (!load(name)) return 0;
    if (++lastEffectId_ == 0) lastEffectId_ = 1;
    // An id above INT_MAX turns negative here and in stopEffect() alike, so it still finds its
    // entry.
    gv_audio_start(name.c_str(), int(lastEffectId_), loop, 0);
    return lastEffectId_;
}

void WebAudio::stopEffect(unsigned id) {
    if (id != 0) gv_audio_stop_effect(int(id));
}

void WebAudio::stopAllEffects() { gv_audio_stop_all_effects(); }

void WebAudio::setEffectsVolume(float volume) { gv_audio_volume(0, clampVolume(volume)); }

// Starts the decoding early, so that a later play need not wait for it.
void WebAudio::preloadEffect(const std::string& name) { load(name); }

int WebAudio::playingEffectCount() const { return gv_audio_effect_count(); }

}  // namespace engine
