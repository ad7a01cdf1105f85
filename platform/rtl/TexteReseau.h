#pragma once
// Why a libcurl exchange failed, as a French clause ("son nom est
// introuvable…") that ends a sentence naming the peer; the library's own
// English goes to the error log. Here rather than in platform/net so that
// the folders that reach a peer with libcurl themselves say it the same way.
#include <QString>

namespace zov {

QString TexteCurl(int code);

} // namespace zov
