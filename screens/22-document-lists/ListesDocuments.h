#pragma once
// The installer of the document lists.

namespace zov {

// Registers the seven sales lists, the quote list and the five purchase
// lists under their screen keys; called at each start (tests again after
// replacing keys).
void InstallerEcransListesDocuments();

} // namespace zov
