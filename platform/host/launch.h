// Start-up of the host: reads and removes the host options from the command
// line, creates the host they ask for and attaches it to the virtual PC.
// Refuses bad options (message on standard error, exit status 2) and answers
// --help before anything starts. From here on, memory that cannot be had
// anywhere in the process prints "Out of memory" and ends it with status 255.
#pragma once

namespace host {

// On return argv holds only the program's own arguments and argc their count.
void StartHost(int& argc, char** argv);

}  // namespace host
