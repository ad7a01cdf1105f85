#pragma once
// The installer of the document lists.

namespace zov {

// Registers the seven sales lists, the quote list, the five purchase lists,
// the batch transfer screen (four keys), periodic invoicing and the
// periodicities under their screen keys; called at each start (tests again
// after replacing keys).
void InstallerEcransListesDocuments();

} // namespace zov
