// What systemstart does for the workstation after the login: the letter and fax templates,
// the picture directories of the shared directory and the machine's list of installations.
#pragma once

namespace hauptmen {

// A failing file service raises; the steps after it do not run.
void PrepareWorkstation();

}  // namespace hauptmen
