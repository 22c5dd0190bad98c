// The game's sound effects, synthesised: every file of every effect category (sound_files.h)
// gets a sound of the kind its cues are used for (a key, a hit, a refusal, a menu move, an
// explosion, a groan...). Effects that a loop pair starts are made to loop without a click.
// Mono 16-bit at the effects' rate; every build writes the same samples.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "sound_cue_tables.h"
#include "sound_files.h"

namespace wqcontent {

enum class EffectRole : std::uint8_t {
    key, shot, hit, refusal, menu_move, menu_confirm, menu_back, chime, fanfare, tick,
    explosion, groan, roar, scream, whoosh, thud, clang, splash, glass, coin, rumble,
    hum_loop, alarm_loop, fire_loop, whirl_loop, count,
};

// A deterministic noise source, seeded per file.
struct EffectNoise {
    std::uint32_t state;
    explicit EffectNoise(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// The effect category an effect cue's row plays from with the default banks: kinds 0..2 by
// the default banks, kind 4 by its fixed category, kind 3 by the stage bank its cue group
// belongs to (each stage's cues share their low 16 bits). -1 for rows that play nothing.
WQ_CONTENT int effectCueCategory(const sound_cue_row& row) {
    if (row.index < 0) return -1;
    if (row.cue == 0x2225A9) return 8;   // played as kind 4
    switch (row.kind) {
    case 0: return 2;
    case 1: return 0;
    case 2: return 1;
    case 3:
        switch (row.cue & 0xFFFF) {
        case 0x18A9: return 3;
        case 0x19A9: return 4;
        case 0x1AA9: return 5;
        case 0x1BA9: return 6;
        case 0x23A9: return 7;
        case 0x25A9: return 8;
        case 0x30A9: return 9;
        default: return -1;
        }
    default: return -1;
    }
}

WQ_CONTENT const sound_cue_row* effectCueRow(std::uint32_t cue) {
    for (const sound_cue_row* r = sound_cue_table; r->cue != 0xFFFFFFFF; ++r)
        if (r->cue == cue) return r;
    return nullptr;
}

// Whether a loop pair starts the file (category, index) and the cue is not one played once.
WQ_CONTENT bool effectLoops(std::uint32_t category, std::uint32_t index) {
    for (const sound_cue_pair* p = sound_loop_pairs; p->first != 0xFFFFFFFF; ++p) {
        const sound_cue_row* row = effectCueRow(p->first);
        if (!row || effectCueCategory(*row) != static_cast<int>(category) || row->index != static_cast<int>(index))
            continue;
        bool once = false;
        for (std::uint32_t c : sound_never_looped_cues) once = once || c == p->first;
        if (!once) return true;
    }
    return false;
}

// What the game plays each cue for (the callers' names for them). 0x5417A9 is both a word
// finished below the best grade and a password refused: a soft falling pair fits both, where a
// buzz would sound like a mistake on every such word.
struct CueRole {
    std::uint32_t cue;
    EffectRole role;
};
inline constexpr CueRole effect_cue_roles[] = {
    { 0x116A9, EffectRole::groan }, { 0x216A9, EffectRole::groan }, { 0x316A9, EffectRole::hit },
    { 0x416A9, EffectRole::groan }, { 0x516A9, EffectRole::groan }, { 0x616A9, EffectRole::groan },
    { 0x716A9, EffectRole::chime }, { 0xB16A9, EffectRole::explosion }, { 0xC16A9, EffectRole::rumble },
    { 0xD16A9, EffectRole::groan }, { 0xE16A9, EffectRole::hit }, { 0xF16A9, EffectRole::hit },
    { 0x1116A9, EffectRole::hit }, { 0x1216A9, EffectRole::hit }, { 0x1316A9, EffectRole::refusal },
    { 0x1416A9, EffectRole::explosion }, { 0x1516A9, EffectRole::clang }, { 0x1A16A9, EffectRole::groan },
    { 0x1B16A9, EffectRole::groan }, { 0x1C16A9, EffectRole::thud }, { 0x1D16A9, EffectRole::groan },
    { 0x2116A9, EffectRole::fanfare }, { 0x2416A9, EffectRole::whoosh }, { 0x2516A9, EffectRole::thud },
    { 0x2616A9, EffectRole::thud }, { 0x2716A9, EffectRole::thud }, { 0x2916A9, EffectRole::thud },
    { 0x2A16A9, EffectRole::whoosh }, { 0x2B16A9, EffectRole::glass }, { 0x2F16A9, EffectRole::coin },
    { 0x3016A9, EffectRole::menu_confirm }, { 0x3216A9, EffectRole::shot }, { 0x3316A9, EffectRole::key },
    { 0x3416A9, EffectRole::key }, { 0x3516A9, EffectRole::rumble }, { 0x3616A9, EffectRole::chime },
    { 0x3C16A9, EffectRole::thud }, { 0x3D16A9, EffectRole::thud }, { 0x3E16A9, EffectRole::menu_move },
    { 0x4116A9, EffectRole::splash }, { 0x4416A9, EffectRole::splash }, { 0x4616A9, EffectRole::whoosh },
    { 0x1DA9, EffectRole::scream }, { 0x11DA9, EffectRole::scream }, { 0x21DA9, EffectRole::scream },
    { 0x1EA9, EffectRole::scream }, { 0x11EA9, EffectRole::scream },
    { 0xA9, EffectRole::menu_move }, { 0x200A9, EffectRole::refusal }, { 0x500A9, EffectRole::menu_back },
    { 0x600A9, EffectRole::menu_move }, { 0x700A9, EffectRole::menu_move }, { 0xA00A9, EffectRole::tick },
    { 0x17A9, EffectRole::groan }, { 0x117A9, EffectRole::groan }, { 0x417A9, EffectRole::roar },
    { 0x617A9, EffectRole::groan }, { 0x817A9, EffectRole::groan }, { 0xD17A9, EffectRole::roar },
    { 0xE17A9, EffectRole::roar }, { 0x1117A9, EffectRole::groan }, { 0x1317A9, EffectRole::groan },
    { 0x1417A9, EffectRole::thud }, { 0x1617A9, EffectRole::groan }, { 0x1717A9, EffectRole::roar },
    { 0x1917A9, EffectRole::groan }, { 0x1C17A9, EffectRole::groan }, { 0x2217A9, EffectRole::groan },
    { 0x3B17A9, EffectRole::fanfare }, { 0x4F17A9, EffectRole::whoosh }, { 0x5117A9, EffectRole::whoosh },
    { 0x5417A9, EffectRole::menu_back }, { 0x5517A9, EffectRole::refusal }, { 0x5617A9, EffectRole::refusal },
    { 0x5717A9, EffectRole::coin }, { 0x5817A9, EffectRole::coin },
    { 0x36A9, EffectRole::whoosh }, { 0x136A9, EffectRole::whoosh }, { 0x236A9, EffectRole::whoosh },
    { 0x336A9, EffectRole::menu_back }, { 0x436A9, EffectRole::fanfare }, { 0x536A9, EffectRole::menu_confirm },
    { 0x736A9, EffectRole::menu_confirm }, { 0x836A9, EffectRole::key }, { 0x936A9, EffectRole::key },
    { 0x719A9, EffectRole::hum_loop }, { 0x1623A9, EffectRole::explosion }, { 0x1F23A9, EffectRole::roar },
    { 0x2023A9, EffectRole::groan }, { 0x2225A9, EffectRole::groan },
    { 0x21A9, EffectRole::coin }, { 0x121A9, EffectRole::menu_confirm },
};

// The role of a file: the role its cue is played for; a loop's sound when a loop pair starts
// it; else one of the sounds that fill a stage (hits, thuds, groans, crashes) or, for the
// shared menus' banks, a blip, chosen by the index so neighbours differ.
WQ_CONTENT EffectRole effectRole(std::uint32_t category, std::uint32_t index) {
    for (const CueRole& c : effect_cue_roles) {
        const sound_cue_row* row = effectCueRow(c.cue);
        if (row && effectCueCategory(*row) == static_cast<int>(category) && row->index == static_cast<int>(index))
            return c.role;
    }
    // The pain cues of game mode 7 read the five files after their own.
    if (category == 0 && index >= 66 && index <= 70) return EffectRole::scream;
    if (effectLoops(category, index)) {
        constexpr EffectRole loops[] = { EffectRole::hum_loop, EffectRole::alarm_loop, EffectRole::fire_loop,
                                         EffectRole::whirl_loop };
        return loops[(category + index) % 4];
    }
    constexpr EffectRole stage[] = { EffectRole::hit, EffectRole::thud, EffectRole::groan, EffectRole::clang,
                                     EffectRole::whoosh, EffectRole::explosion, EffectRole::splash, EffectRole::roar,
                                     EffectRole::glass, EffectRole::rumble };
    constexpr EffectRole menu[] = { EffectRole::menu_move, EffectRole::menu_confirm, EffectRole::chime,
                                    EffectRole::tick, EffectRole::coin };
    if (category == 2 || category == 9) return menu[index % 5];
    return stage[(index * 7 + category * 3) % 10];
}

// Samples of one sound of a role: each seed a little different in pitch and length.
WQ_CONTENT std::vector<float> synthesiseRole(EffectRole role, std::uint32_t seed) {
    const float rate = static_cast<float>(sound_effect_rate);
    const float pi2 = 6.2831853f;
    EffectNoise noise(seed);
    const float vary = 0.85f + 0.3f * static_cast<float>((seed * 37u) % 100u) / 100.0f;
    std::vector<float> out;
    auto length = [&](float s) { out.assign(static_cast<std::size_t>(s * rate), 0.0f); };
    auto time = [&](std::size_t i) { return static_cast<float>(i) / rate; };
    float low = 0.0f;   // a one-pole low-pass of the noise where a sound wants it dark
    auto dark = [&](float amount) {
        low += amount * (noise.next() - low);
        return low;
    };
    switch (role) {
    case EffectRole::key:   // a short bright click
        length(0.04f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            out[i] = std::exp(-t * 140.0f) * (0.45f * noise.next() + 0.5f * std::sin(pi2 * 2400.0f * vary * t));
        }
        break;
    case EffectRole::shot:   // a crack over a falling thump
        length(0.25f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float thump = std::sin(pi2 * (130.0f - 220.0f * t) * vary * t) * std::exp(-t * 16.0f);
            out[i] = 0.75f * noise.next() * std::exp(-t * 35.0f) + 0.5f * thump;
        }
        break;
    case EffectRole::hit:   // a dull smack
        length(0.18f * vary);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            out[i] = std::exp(-t * 28.0f) * (0.7f * dark(0.35f) * 2.0f + 0.4f * std::sin(pi2 * 90.0f * vary * t));
        }
        break;
    case EffectRole::refusal:   // a low two-step buzz
        length(0.3f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float f = (t < 0.14f ? 150.0f : 110.0f) * vary;
            const float square = std::sin(pi2 * f * t) >= 0.0f ? 0.45f : -0.45f;
            const float gate = (t < 0.12f || t > 0.16f) ? 1.0f : 0.0f;
            out[i] = square * gate * std::exp(-t * 4.0f);
        }
        break;
    case EffectRole::menu_move:   // a soft rising blip
        length(0.07f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            out[i] = 0.5f * std::sin(pi2 * (880.0f + 2000.0f * t) * vary * t) * std::exp(-t * 45.0f);
        }
        break;
    case EffectRole::menu_confirm:   // two quick notes up
    case EffectRole::menu_back: {    // or down
        length(0.2f);
        const bool up = role == EffectRole::menu_confirm;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const bool second = t >= 0.08f;
            const float f = (second == up ? 1320.0f : 990.0f) * vary;
            const float local = second ? t - 0.08f : t;
            out[i] = 0.5f * std::sin(pi2 * f * t) * std::exp(-local * 22.0f);
        }
        break;
    }
    case EffectRole::chime:   // a bell with two partials
        length(0.7f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float f = 1046.5f * vary;
            out[i] = std::exp(-t * 6.0f) * (0.4f * std::sin(pi2 * f * t) + 0.2f * std::sin(pi2 * f * 2.76f * t));
        }
        break;
    case EffectRole::fanfare: {   // a rising major arpeggio
        length(0.9f);
        const float notes[] = { 523.25f, 659.25f, 783.99f, 1046.5f };
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const std::size_t n = t < 0.45f ? static_cast<std::size_t>(t / 0.15f) : 3;
            const float local = t - 0.15f * static_cast<float>(n);
            const float f = notes[n] * vary;
            out[i] = 0.35f * (std::sin(pi2 * f * t) + 0.3f * std::sin(pi2 * 2.0f * f * t)) *
                     std::exp(-local * (n == 3 ? 3.5f : 10.0f));
        }
        break;
    }
    case EffectRole::tick:   // a dry wooden tick
        length(0.06f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            out[i] = 0.6f * std::sin(pi2 * 1800.0f * vary * t) * std::exp(-t * 90.0f);
        }
        break;
    case EffectRole::explosion:   // a dark roar of noise with a deep drop
        length(1.3f * vary);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float body = dark(0.08f + 0.3f * std::exp(-t * 8.0f)) * 3.0f;
            const float boom = std::sin(pi2 * (60.0f - 25.0f * t) * t) * std::exp(-t * 5.0f);
            out[i] = (0.7f * body + 0.5f * boom) * std::exp(-t * 2.8f) * std::fmin(1.0f, t * 400.0f);
        }
        break;
    case EffectRole::groan:   // a slow, wavering growl
    case EffectRole::roar: {
        const bool roar = role == EffectRole::roar;
        const float seconds = (roar ? 1.1f : 0.9f) * vary;
        length(seconds);
        float phase = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float pitch = (roar ? 95.0f : 70.0f) * vary + 12.0f * std::sin(pi2 * 3.0f * t) - 12.0f * t;
            phase += pitch / rate;
            phase -= std::floor(phase);
            const float envelope = std::sin(3.14159265f * t / seconds);
            const float saw = 2.0f * phase - 1.0f;
            out[i] = envelope * ((roar ? 0.5f : 0.45f) * saw + (roar ? 0.35f : 0.15f) * dark(0.5f));
        }
        break;
    }
    case EffectRole::scream: {   // a short pained cry
        const float seconds = 0.5f * vary;
        length(seconds);
        float phase = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            phase += (420.0f * vary - 260.0f * t + 15.0f * std::sin(pi2 * 7.0f * t)) / rate;
            phase -= std::floor(phase);
            const float envelope = std::sin(3.14159265f * t / seconds);
            out[i] = envelope * (0.35f * std::sin(pi2 * phase) + 0.15f * (2.0f * phase - 1.0f) + 0.05f * noise.next());
        }
        break;
    }
    case EffectRole::whoosh:   // noise swelling and fading, its colour sweeping
        length(0.45f * vary);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) / (0.45f * vary);
            out[i] = 1.6f * dark(0.05f + 0.4f * t) * std::sin(3.14159265f * t);
        }
        break;
    case EffectRole::thud:   // a heavy low knock
        length(0.35f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            out[i] = std::exp(-t * 14.0f) * (0.8f * std::sin(pi2 * (70.0f - 60.0f * t) * vary * t) + 0.8f * dark(0.1f));
        }
        break;
    case EffectRole::clang:   // metal: inharmonic partials ringing out
        length(0.8f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float f = 420.0f * vary;
            out[i] = std::exp(-t * 5.0f) * (0.3f * std::sin(pi2 * f * t) + 0.2f * std::sin(pi2 * f * 2.41f * t) +
                                            0.15f * std::sin(pi2 * f * 3.93f * t)) +
                     0.4f * noise.next() * std::exp(-t * 80.0f);
        }
        break;
    case EffectRole::splash:   // a burst of bright noise with bubbles
        length(0.6f * vary);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float bubble = std::sin(pi2 * (600.0f + 900.0f * t) * t) * std::exp(-t * 9.0f);
            out[i] = std::exp(-t * 7.0f) * (0.5f * noise.next() + 0.2f * bubble);
        }
        break;
    case EffectRole::glass:   // breaking glass: bright rings over a crash
        length(0.7f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            float rings = 0.0f;
            for (int k = 0; k < 4; ++k)
                rings += std::sin(pi2 * (2100.0f + 730.0f * static_cast<float>(k)) * vary * t) *
                         std::exp(-(t - 0.04f * static_cast<float>(k)) * 12.0f) * (t > 0.04f * static_cast<float>(k));
            out[i] = 0.15f * rings + 0.5f * noise.next() * std::exp(-t * 18.0f);
        }
        break;
    case EffectRole::coin:   // two high bright notes
        length(0.35f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            const float f = (t < 0.07f ? 1975.5f : 2637.0f) * vary;
            out[i] = 0.4f * std::sin(pi2 * f * t) * std::exp(-(t < 0.07f ? t : t - 0.07f) * 9.0f);
        }
        break;
    case EffectRole::rumble:   // a long low rumble
        length(1.4f * vary);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) / (1.4f * vary);
            out[i] = 4.0f * dark(0.03f) * std::sin(3.14159265f * t);
        }
        break;
    case EffectRole::hum_loop:   // an engine's hum (loops)
    case EffectRole::alarm_loop:
    case EffectRole::fire_loop:
    case EffectRole::whirl_loop:
    default: {
        length(2.0f);
        float phase = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i);
            float v = 0.0f;
            if (role == EffectRole::alarm_loop) {   // a two-tone siren
                phase += (std::sin(pi2 * 1.0f * t) > 0.0f ? 740.0f : 587.0f) * vary / rate;
                v = 0.35f * std::sin(pi2 * phase);
            } else if (role == EffectRole::fire_loop) {   // crackle over a dark bed
                v = 1.2f * dark(0.06f) + (noise.next() > 0.995f ? 0.5f * noise.next() : 0.0f);
            } else if (role == EffectRole::whirl_loop) {   // something spinning through the air
                v = 1.5f * dark(0.2f) * (0.6f + 0.4f * std::sin(pi2 * 6.0f * t));
            } else {
                phase += 55.0f * vary * (1.0f + 0.02f * std::sin(pi2 * 2.0f * t)) / rate;
                phase -= std::floor(phase);
                v = 0.35f * (2.0f * phase - 1.0f) + 0.3f * std::sin(pi2 * 2.0f * phase) + 0.2f * dark(0.2f);
            }
            out[i] = v;
        }
        break;
    }
    }
    return out;
}

// A loop that plays on without a click: the samples past the loop's length fade into its
// start, so its last sample runs on into its first as the sound did when it was made.
WQ_CONTENT std::vector<float> seamlessLoop(const std::vector<float>& made, std::size_t length) {
    if (made.size() <= length) return made;
    std::vector<float> loop(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(length));
    const std::size_t blend = std::min(made.size() - length, length);
    for (std::size_t i = 0; i < blend; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(blend);
        loop[i] = made[i] * w + made[length + i] * (1.0f - w);
    }
    return loop;
}

// A short fade at both ends of a one-shot sound, so it starts and stops without a click.
WQ_CONTENT void softEnds(std::vector<float>& samples, std::size_t fade) {
    fade = std::min(fade, samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= w;
        samples[samples.size() - 1 - i] *= w;
    }
}

// The samples of the effect file (category, index).
WQ_CONTENT std::vector<float> effectSamples(std::uint32_t category, std::uint32_t index) {
    const EffectRole role = effectRole(category, index);
    const std::uint32_t seed = category * 131u + index;
    std::vector<float> samples = synthesiseRole(role, seed);
    if (effectLoops(category, index)) {
        const std::size_t length = samples.size() * 3 / 4;   // the rest fades into the start
        return seamlessLoop(samples, length);
    }
    softEnds(samples, 64);
    return samples;
}

}  // namespace wqcontent
