// Pads: DirectInput game controllers and the keyboard as a pad, polled once per frame,
// mapped to the common button word and scaled to the shared axis range.
#include <memory>

#include "pad_logic.h"
#include "peripheral_dinput8.h"
#include "wq_peripheral.h"

namespace {

// Keeps up to four pads behind one interface and turns each poll into button words and axis
// values. A search fills g_pads from slot 0 upwards, controllers first and the keyboard last, and
// the other calls reach a pad by its number through padAt. wqUpdatePadStatus is the one call that
// reads a device. The status getters work from the stored PadState, so they repeat the same answer
// until the next update. Raw bits and device axis units are what is stored; button mapping and
// scaling to g_range happen at each read.
constexpr u32 kMaxPads = 4;

// One poll's result in the device's own units. The default value means nothing pressed and no
// axes, which is also what a failed update stores.
struct PadState {
    u32 raw = 0;
    u32 axis_present = 0;   // the slots of axes the last poll read (none after a failed poll)
    s32 axes[kPadSlots] = {};
};

class PadDevice {
public:
    virtual ~PadDevice() = default;
    virtual u32 getType() const = 0;
    virtual u32 getProperty(u32 kind) const = 0;
    virtual const PadAxes& getAxes() const = 0;
    // Returns 0 or a negative code. A failing poll may leave `out` as it was, so wqUpdatePadStatus
    // clears the state itself.
    virtual s32 poll(PadState& out) = 0;
    virtual const ButtonMap& getButtonMap() const = 0;
    virtual s32 startVibration(f32 strength) = 0;
    virtual s32 stopVibration() = 0;
};

// Owns one reference to its device from construction on, so a pad whose setUp fails still releases
// it when destroyed.
class DirectInputPad final : public PadDevice {
public:
    explicit DirectInputPad(IDirectInputDevice8A* device) : device_(device) {}
    ~DirectInputPad() override {
        // The effect belongs to the device, so it is stopped and released while the device is
        // still there.
        if (effect_) {
            effect_->Stop();
            effect_->Release();
        }
        device_->Unacquire();
        device_->Release();
    }

    // Records the axes, buttons and point of view, makes the force effect, acquires.
    bool setUp(HWND window, u32 product) {
        // The data format must be set before the device can be acquired, and it gives
        // GetDeviceState the DIJOYSTATE2 layout that poll reads. Force effects need exclusive
        // access.
        if (FAILED(device_->SetDataFormat(&c_dfDIJoystick2)) ||
            FAILED(device_->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND)))
            return false;
        // objectFound fills axes_, buttons_, has_pov_ and the force axes during this call; the
        // effect and the choice of map below depend on them. Failing to make the effect or to
        // acquire does not fail the set-up: vibration is then refused, and poll acquires again.
        device_->EnumObjects(objectFound, this, DIDFT_ALL);
        if (ff_axis_count_ > 0) makeEffect();
        device_->Acquire();
        map_ = &padChooseButtonMap(buttons_, product);
        return true;
    }

    u32 getType() const override { return WQ_PAD_TYPE_DIRECTINPUT; }
    u32 getProperty(u32 kind) const override {
        return kind == WQ_PAD_PROPERTY_BUTTONS ? buttons_ : kind == WQ_PAD_PROPERTY_AXES ? padAxisCount(axes_.present) : 0;
    }
    const PadAxes& getAxes() const override { return axes_; }
    const ButtonMap& getButtonMap() const override { return *map_; }

    s32 poll(PadState& out) override {
        // A lost device, for example after the window was in the background, fails Poll; the poll
        // is given up only if acquiring it again fails too.
        if (FAILED(device_->Poll()) && FAILED(device_->Acquire())) return WQ_PERIPHERAL_DEVICE_FAILED;
        DIJOYSTATE2 js{};
        if (FAILED(device_->GetDeviceState(sizeof js, &js))) return WQ_PERIPHERAL_DEVICE_FAILED;
        u32 raw = 0;
        // Buttons take bits 0 to 15 and the direction bits start at 0x10000, so the two never
        // overlap in the raw word. Button 3 held with left gives 0x10008.
        for (u32 i = 0; i < 16; ++i)
            if (js.rgbButtons[i] & 0x80) raw |= 1u << i;
        constexpr u32 kXY = (1u << kPadSlotX) | (1u << kPadSlotY);
        // A point of view takes precedence: on a pad that has one, the stick gives no direction
        // bits even while the point of view is centred. The axes stand in only when both X and Y
        // exist.
        if (has_pov_) raw |= padPovDirections(js.rgdwPOV[0]);
        else if ((axes_.present & kXY) == kXY)
            raw |= padAxisDirections(js.lX, js.lY, axes_.ranges[kPadSlotX], axes_.ranges[kPadSlotY]);
        out.raw = raw;
        out.axis_present = axes_.present;
        const LONG values[kPadSlots] = {js.lX, js.lY, js.lZ, js.lRz};
        for (u32 i = 0; i < kPadSlots; ++i) out.axes[i] = (axes_.present & (1u << i)) ? values[i] : 0;
        return 0;
    }

    // Changes the magnitude of the one prepared effect and starts it. Strength 0.5 gives 5000; a
    // strength such as 0.00005 truncates to 0 and stops the effect instead.
    s32 startVibration(f32 strength) override {
        if (!effect_) return WQ_PERIPHERAL_NO_VIBRATION;
        if (FAILED(device_->Poll()) && FAILED(device_->Acquire())) return WQ_PERIPHERAL_DEVICE_FAILED;
        const s32 magnitude = padVibrationMagnitude(strength);
        if (magnitude == 0) return FAILED(effect_->Stop()) ? WQ_PERIPHERAL_DEVICE_FAILED : 0;
        DICONSTANTFORCE force{magnitude};
        DIEFFECT e{};
        e.dwSize = sizeof e;
        e.cbTypeSpecificParams = sizeof force;
        e.lpvTypeSpecificParams = &force;
        // The flags name the only part of the structure to be applied, so the zeroed axes,
        // duration and gain in `e` do not replace those set in makeEffect.
        if (FAILED(effect_->SetParameters(&e, DIEP_TYPESPECIFICPARAMS | DIEP_START)))
            return WQ_PERIPHERAL_DEVICE_FAILED;
        return 0;
    }
    s32 stopVibration() override {
        if (!effect_) return WQ_PERIPHERAL_NO_VIBRATION;
        return FAILED(effect_->Stop()) ? WQ_PERIPHERAL_DEVICE_FAILED : 0;
    }

private:
    // Called once for each object of the device during setUp; `context` is the pad itself.
    static BOOL CALLBACK objectFound(const DIDEVICEOBJECTINSTANCEA* object, void* context) {
        auto* self = static_cast<DirectInputPad*>(context);
        // The slot is the axis's kind, as the device names it; the order of enumeration and
        // the axes a pad lacks do not move it.
        const u32 slot = axisSlot(object->guidType);
        if (slot < kPadSlots) {
            DIPROPRANGE range{};
            range.diph.dwSize = sizeof range;
            range.diph.dwHeaderSize = sizeof range.diph;
            range.diph.dwObj = object->dwType;
            range.diph.dwHow = DIPH_BYID;
            AxisRange r{};
            // If the range cannot be read, the axis is still recorded as present, with the range 0
            // to 0.
            if (SUCCEEDED(self->device_->GetProperty(DIPROP_RANGE, &range.diph))) r = {range.lMin, range.lMax};
            padAxesAdd(self->axes_, slot, r);
            // Only axes that can exert force are listed for makeEffect, at most the four that
            // ff_axes_ holds.
            if ((object->dwFlags & DIDOI_FFACTUATOR) && self->ff_axis_count_ < 4)
                self->ff_axes_[self->ff_axis_count_++] = object->dwOfs;
        }
        // DIDFT_BUTTON covers both push and toggle buttons, so the test is for a shared bit, not
        // equality.
        if (DIDFT_GETTYPE(object->dwType) & DIDFT_BUTTON) ++self->buttons_;
        if (DIDFT_GETTYPE(object->dwType) & DIDFT_POV) self->has_pov_ = true;
        return DIENUM_CONTINUE;
    }

    // Returns kPadSlots for any other kind, such as a slider, and objectFound then records no
    // axis.
    static u32 axisSlot(const GUID& kind) {
        static const GUID* const kSlotKinds[kPadSlots] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RzAxis};
        for (u32 i = 0; i < kPadSlots; ++i)
            if (kind == *kSlotKinds[i]) return i;
        return kPadSlots;
    }

    // Prepares a constant force of magnitude 0 that lasts until stopped and that no button
    // triggers, so nothing is felt until startVibration. On failure effect_ stays null, which both
    // vibration calls report as WQ_PERIPHERAL_NO_VIBRATION.
    void makeEffect() {
        LONG direction[4] = {};
        DICONSTANTFORCE force{0};
        DIEFFECT e{};
        e.dwSize = sizeof e;
        e.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
        e.dwDuration = INFINITE;
        e.dwGain = DI_FFNOMINALMAX;
        e.dwTriggerButton = DIEB_NOTRIGGER;
        e.cAxes = ff_axis_count_;
        e.rgdwAxes = ff_axes_;
        e.rglDirection = direction;
        e.cbTypeSpecificParams = sizeof force;
        e.lpvTypeSpecificParams = &force;
        if (FAILED(device_->CreateEffect(GUID_ConstantForce, &e, &effect_, nullptr))) effect_ = nullptr;
    }

    IDirectInputDevice8A* device_;
    IDirectInputEffect* effect_ = nullptr;
    PadAxes axes_;
    u32 buttons_ = 0;
    bool has_pov_ = false;
    DWORD ff_axes_[4] = {};
    DWORD ff_axis_count_ = 0;
    // Points at a valid map from the start, so getButtonMap can dereference it even before setUp
    // has chosen one.
    const ButtonMap* map_ = &padChooseButtonMap(0, 0);
};

// Holds one counted use of the shared keyboard device, taken by wqSearchPadDevices. The destructor
// gives the use back instead of releasing the device, because keyboard 0 may still be reading it.
class KeyboardPadDevice final : public PadDevice {
public:
    explicit KeyboardPadDevice(IDirectInputDevice8A* device) : device_(device) {
        padAxesAdd(axes_, kPadSlotX, {-1, 1});
        padAxesAdd(axes_, kPadSlotY, {-1, 1});
    }
    ~KeyboardPadDevice() override { peripheralReleaseKeyboardDevice(); }

    u32 getType() const override { return WQ_PAD_TYPE_KEYBOARD; }
    u32 getProperty(u32 kind) const override {
        return kind == WQ_PAD_PROPERTY_BUTTONS ? 11 : kind == WQ_PAD_PROPERTY_AXES ? 2 : 0;
    }
    const PadAxes& getAxes() const override { return axes_; }
    const ButtonMap& getButtonMap() const override { return padKeyboardButtonMap(); }
    s32 poll(PadState& out) override {
        u8 keys[256];
        // Reads the immediate key state, which leaves the buffered events for keyboard 0 in place.
        // A failure is answered with one acquire and one more read.
        if (FAILED(device_->GetDeviceState(sizeof keys, keys))) {
            if (FAILED(device_->Acquire()) || FAILED(device_->GetDeviceState(sizeof keys, keys)))
                return WQ_PERIPHERAL_DEVICE_FAILED;
        }
        out.raw = padKeyboardRawButtons(keys);
        out.axis_present = axes_.present;
        padKeyboardAxes(keys, &out.axes[0], &out.axes[1]);
        out.axes[2] = out.axes[3] = 0;
        return 0;
    }
    s32 startVibration(f32) override { return WQ_PERIPHERAL_NO_VIBRATION; }
    s32 stopVibration() override { return WQ_PERIPHERAL_NO_VIBRATION; }

private:
    IDirectInputDevice8A* device_;
    PadAxes axes_;
};

// previous_raw is the raw word of the update before, kept so that pushed and released can be
// worked out when asked for.
struct PadSlot {
    std::unique_ptr<PadDevice> device;
    PadState state;
    u32 previous_raw = 0;
};

AxisRange g_range{-128, 127};
u32 g_limit = kMaxPads;
// Slots below g_found hold a device, and padAt relies on this; the slots from there on are empty.
u32 g_found = 0;
PadSlot g_pads[kMaxPads];

PadSlot* padAt(u32 n) { return n < g_found ? &g_pads[n] : nullptr; }

struct SearchContext {
    IDirectInput8A* input;
    HWND window;
};

// Adds one attached controller. A device that cannot be created or set up is skipped without using
// a slot, so pad numbers have no gaps.
BOOL CALLBACK controllerFound(const DIDEVICEINSTANCEA* instance, void* context) {
    const auto* search = static_cast<SearchContext*>(context);
    if (g_found >= g_limit) return DIENUM_STOP;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(search->input->CreateDevice(instance->guidInstance, &device, nullptr))) return DIENUM_CONTINUE;
    auto pad = std::make_unique<DirectInputPad>(device);
    if (!pad->setUp(search->window, instance->guidProduct.Data1)) return DIENUM_CONTINUE;
    PadSlot& slot = g_pads[g_found++];
    slot.device = std::move(pad);
    return g_found >= g_limit ? DIENUM_STOP : DIENUM_CONTINUE;
}

// Uses the axes of the last poll, so a pad not yet updated, or whose last update failed, reads as
// the range centre.
s32 scaledAxis(const PadSlot& slot, u32 i) {
    return padAxisValue(slot.state.axis_present, slot.state.axes, slot.device->getAxes().ranges, i, g_range);
}

}  // namespace

// Assigning an empty slot destroys its device, which stops a running vibration and gives back the
// shared keyboard.
void padReleaseAll() {
    for (u32 i = 0; i < g_found; ++i) g_pads[i] = PadSlot{};
    g_found = 0;
}

// Replaces the whole pad list, so earlier pad numbers no longer hold. A limit of 9 is cut to 4.
// With a limit of 2 and one controller, the controller is pad 0 and the keyboard pad 1; with two
// controllers the keyboard gets no slot.
WQ_API u32 wqSearchPadDevices(u32 limit, u32 flags) {
    padReleaseAll();
    g_limit = limit < kMaxPads ? limit : kMaxPads;
    IDirectInput8A* input = peripheralDirectInput();
    if (!input) return 0;
    const HWND window = peripheralWindow();
    if ((flags & WQ_PAD_SEARCH_CONTROLLERS) && g_found < g_limit) {
        SearchContext context{input, window};
        input->EnumDevices(DI8DEVCLASS_GAMECTRL, controllerFound, &context, DIEDFL_ATTACHEDONLY);
    }
    if ((flags & WQ_PAD_SEARCH_KEYBOARD) && g_found < g_limit) {
        if (IDirectInputDevice8A* keyboard = peripheralAcquireKeyboardDevice()) {
            PadSlot& slot = g_pads[g_found++];
            slot.device = std::make_unique<KeyboardPadDevice>(keyboard);
        }
    }
    return g_found;
}

// Finding no pad is still a success; wqGetPadCount tells how many there are. The axis range
// returns to −128 to 127 at each call.
WQ_API s32 wqPadInitialize() {
    const s32 started = wqPeripheralInitialize();
    if (started < 0) return started;
    g_range = {-128, 127};
    wqSearchPadDevices(kMaxPads, WQ_PAD_SEARCH_CONTROLLERS | WQ_PAD_SEARCH_KEYBOARD);
    return 0;
}

WQ_API void wqPadTerminate() {
    padReleaseAll();
    wqPeripheralTerminate();
}

WQ_API u32 wqGetPadCount() { return g_found; }

// Equal bounds are refused along with reversed ones. Since stored axes are in device units, a new
// range applies to the next read without another poll.
WQ_API s32 wqSetPadAxisRange(s32 min, s32 max) {
    if (!(min < max)) return WQ_PERIPHERAL_BAD_ARGUMENT;
    g_range = {min, max};
    return 0;
}

WQ_API s32 wqUpdatePadStatus(u32 n) {
    PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    // Must come before the poll, which overwrites state.raw.
    slot->previous_raw = slot->state.raw;
    const s32 result = slot->device->poll(slot->state);
    if (result < 0) {
        // Both words go to 0, so the failure shows as nothing held and not as a release. A button
        // held throughout is compared with 0 at the next good poll and counts as pushed again.
        slot->previous_raw = 0;
        slot->state = PadState{};
    }
    return result;
}

WQ_API s32 wqGetPadButtonStatus(u32 n, PadButtonStatus* out) {
    const PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    if (!out) return WQ_PERIPHERAL_BAD_ARGUMENT;
    const ButtonMap& map = slot->device->getButtonMap();
    // Both words are mapped before they are compared, so pushed and released describe mapped
    // buttons. Where two raw buttons share one mapped bit, passing from one to the other is no new
    // push.
    const ButtonWords w = padButtonWords(padMapButtons(map, slot->state.raw), padMapButtons(map, slot->previous_raw));
    *out = {w.held, w.pushed, w.released};
    return 0;
}

WQ_API s32 wqGetPadRawButtonStatus(u32 n, PadButtonStatus* out) {
    const PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    if (!out) return WQ_PERIPHERAL_BAD_ARGUMENT;
    const ButtonWords w = padButtonWords(slot->state.raw, slot->previous_raw);
    *out = {w.held, w.pushed, w.released};
    return 0;
}

// The caller's array must hold `count` values. Entries from 4 on receive the range centre.
WQ_API s32 wqGetPadAxisStatus(u32 n, s32* axes, u32 count) {
    const PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    if (!axes) return WQ_PERIPHERAL_BAD_ARGUMENT;
    for (u32 i = 0; i < count; ++i) axes[i] = scaledAxis(*slot, i);
    return 0;
}

WQ_API s32 wqGetPadStatus(u32 n, PadStatus* out) {
    const PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    if (!out) return WQ_PERIPHERAL_BAD_ARGUMENT;
    PadButtonStatus buttons{};
    // Its result needs no check: the pad number and the pointer were tested above.
    wqGetPadButtonStatus(n, &buttons);
    *out = PadStatus{};
    out->held = buttons.held;
    out->pushed = buttons.pushed;
    out->released = buttons.released;
    for (u32 i = 0; i < 4; ++i) out->axes[i] = scaledAxis(*slot, i);
    return 0;
}

WQ_API u32 wqGetPadType(u32 n) {
    const PadSlot* slot = padAt(n);
    return slot ? slot->device->getType() : 0;
}

// A kind the pad does not know stores 0 and still returns success.
WQ_API s32 wqGetPadProperty(u32 n, u32 kind, u32* out) {
    if (!out) return WQ_PERIPHERAL_BAD_ARGUMENT;
    const PadSlot* slot = padAt(n);
    if (!slot) return WQ_PERIPHERAL_DEVICE_FAILED;
    *out = slot->device->getProperty(kind);
    return 0;
}

WQ_API s32 wqStartPadVibration(u32 n, f32 strength) {
    PadSlot* slot = padAt(n);
    return slot ? slot->device->startVibration(strength) : WQ_PERIPHERAL_DEVICE_FAILED;
}

WQ_API s32 wqStopPadVibration(u32 n) {
    PadSlot* slot = padAt(n);
    return slot ? slot->device->stopVibration() : WQ_PERIPHERAL_DEVICE_FAILED;
}
