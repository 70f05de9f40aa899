// What the window system reports, as Win32 messages: the translator the message retrieval hands
// to the backend's PumpEvents, and the map from backend surfaces to their windows it needs.
//
// Events are translated on the thread that owns the event's window: one pumped by another thread
// waits in the owner's queue (MessageQueue::foreignEvents) until the owner retrieves again.
#pragma once

#include "backends/backend.hpp"
#include "win32/message_queue.hpp"

namespace vcl::win32 {

// The window of each live surface, kept from creation to the window's end.
void MapSurface(backends::Surface* surface, HWND hwnd);
void UnmapSurface(backends::Surface* surface);

// Hands every event the window system has sent to the translator (until the backend has no more)
// and then translates the events other threads pumped for this queue's windows. False when the
// connection to the window system is lost.
bool PumpWindowSystem(MessageQueue& q);

// The pointer's screen position as the last pointer event gave it (GetCursorPos without a
// backend pointer, the pt of messages).
POINT LastPointerPosition();

// Before a mouse message leaves the queue with PM_REMOVE: it becomes the window the mouse is in,
// and it gets WM_SETCURSOR (hit test HTCLIENT, the mouse message in the high word), unless a
// window has the capture.
void NoteMouseMessageRetrieved(const MSG& msg);

// Keyboard input queued for top-level window top goes to its focus window (top itself when the
// focus is elsewhere); null when that window is disabled and the input is dropped.
HWND KeyboardTarget(const ThreadInput& in, HWND top);
// A message of the window system's input leaves the queue: GetKeyState takes the state it
// happened in, and the key or button it pressed or released.
void NoteInputRetrieved(ThreadInput& in, const QueuedMessage& m);

// Turns one event into messages as if the backend had reported it: the translator PumpEvents is
// given, and what tests feed the headless backend with.
void DeliverWindowEvent(const backends::WindowEvent& event);

}  // namespace vcl::win32
