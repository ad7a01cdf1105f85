#pragma once
// The documents read payment terms, instalments and the credit check through
// seams of their own (they may not include this folder); the program plugs
// the payments data into them once at start.
namespace zov {

void InstallerAppuisPaiements();
// Back to the documents' defaults: no terms, no instalment, every document passes.
void RetirerAppuisPaiements();

} // namespace zov
