// The password lock: before a run that user activity ends may close, the
// password must be typed; F2 sets, changes or removes it. The block loaded
// with the program holds the password's salted hash; a change is stored in
// the program file first and only then taken into memory, so a failed
// change leaves both as they were. The host's exit request (the desktop's
// signal) abandons a prompt at once and without a message, and the run then
// ends without the password: the desktop owns the session.
#pragma once

namespace overlay {

// True when the run may end: no password is set, or it was typed right.
// A wrong entry shows "PASSWORD INCORRECT"; Esc or the 15 s time-out shows
// "PASSWORD NOT ENTERED". Either pauses the program about 1.2 s.
bool CheckPasswordBeforeQuit();

// F2: asks for the current password when one is set, then twice for the new
// one, and stores it ("PASSWORD UPDATED", or "PASSWORD DISABLED" for two empty
// entries). Every failure or abandoned step shows "PASSWORD NOT CHANGED".
void ChangePassword();

// Asks for the current password (15 s); true when it matches. A wrong entry
// shows "PASSWORD INCORRECT" and is noted for CheckPasswordBeforeQuit.
bool VerifyPassword();

}  // namespace overlay
