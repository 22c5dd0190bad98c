// The sound layer's stream players on DirectShow: one filter graph per stream, rendered from
// the file, polled each frame for its end.
#include "sound_layer.h"
#include "wq_kernel.h"

#include <windows.h>
#include <dshow.h>

namespace {

// Owns one reference per interface. Members start null, so a partly built stream can be released
// like a complete one.
struct graph_stream {
    IGraphBuilder* graph;
    IMediaControl* control;
    IMediaSeeking* seeking;
    IMediaEvent* events;
    IBasicAudio* audio;
};

template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

void rewind_stream(graph_stream* s) {
    LONGLONG start = 0;
    // Only the current position moves, to 0; the stop position is left as it was.
    if (s->seeking) s->seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

// Also cleans up after a failed stream_open, hence the test on control. The graph is stopped
// before its interfaces go, and the graph itself is released last.
void stream_release(void* handle) {
    auto* s = static_cast<graph_stream*>(handle);
    if (!s) return;
    if (s->control) s->control->Stop();
    release(s->audio);
    release(s->seeking);
    release(s->events);
    release(s->control);
    release(s->graph);
    delete s;
}

void* stream_open(const char* path) {
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        wqTrace("sound: \"%s\" is missing\n", path);
        return nullptr;
    }
    auto* s = new graph_stream{};
    wchar_t wide[MAX_PATH];
    HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                      reinterpret_cast<void**>(&s->graph));
    // The chain stops at the first failure, leaving later pointers null. RenderFile takes a wide
    // string, so a path that does not fit MAX_PATH wide characters fails here too.
    bool ok = SUCCEEDED(result) &&
              SUCCEEDED(s->graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&s->control))) &&
              SUCCEEDED(s->graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&s->seeking))) &&
              SUCCEEDED(s->graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&s->audio))) &&
              MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) > 0;
    if (ok) {
        result = s->graph->RenderFile(wide, nullptr);
        ok = SUCCEEDED(result);
        if (!ok) wqTrace("sound: \"%s\" cannot be played (0x%08lx)\n", path, static_cast<unsigned long>(result));
    }
    ok = ok && SUCCEEDED(s->graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&s->events)));
    if (!ok) {
        stream_release(s);
        return nullptr;
    }
    rewind_stream(s);
    // Volume is in hundredths of a decibel of attenuation: 0 is full volume and -10000 is silence.
    s->audio->put_Volume(0);
    return s;
}

void stream_run(void* handle) { static_cast<graph_stream*>(handle)->control->Run(); }
void stream_pause(void* handle) { static_cast<graph_stream*>(handle)->control->Pause(); }

void stream_stop(void* handle) {
    auto* s = static_cast<graph_stream*>(handle);
    // Stop alone keeps the position, so the rewind is what makes the next run begin at the start.
    s->control->Stop();
    rewind_stream(s);
}

u32 stream_state(void* handle) {
    OAFilterState state = State_Stopped;
    // A timeout of 0 means the call does not wait for a state change still under way.
    static_cast<graph_stream*>(handle)->control->GetState(0, &state);
    return state == State_Running ? 2 : state == State_Paused ? 1 : 0;
}

bool stream_take_complete(void* handle) {
    auto* s = static_cast<graph_stream*>(handle);
    bool complete = false;
    long code = 0;
    LONG_PTR first = 0, second = 0;
    // The loop goes on after EC_COMPLETE so that no event is left for the next frame, and ends
    // when the queue is empty. Each event's parameters must be freed. Reaching the end does not
    // stop the graph by itself, so stream_state can still say running afterwards.
    while (s->events->GetEvent(&code, &first, &second, 0) == S_OK) {
        s->events->FreeEventParams(code, first, second);
        if (code == EC_COMPLETE) complete = true;
    }
    return complete;
}

f64 stream_position(void* handle) {
    LONGLONG position = 0;
    if (FAILED(static_cast<graph_stream*>(handle)->seeking->GetCurrentPosition(&position))) return 0.0;
    // A position of 25000000 units is 2.5 seconds.
    return static_cast<f64>(position) / 1e7;   // 100 ns units
}

} // namespace

// Touches only the stream members, so it can run before or after the effect members are set.
void sound_dshow_fill_streams(sound_device* device) {
    device->stream_open = stream_open;
    device->stream_release = stream_release;
    device->stream_run = stream_run;
    device->stream_pause = stream_pause;
    device->stream_stop = stream_stop;
    device->stream_state = stream_state;
    device->stream_take_complete = stream_take_complete;
    device->stream_position = stream_position;
}
