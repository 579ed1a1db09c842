#pragma once
// What the lock files share with the atomic writer (inside base only).
#include <QtCore/QtGlobal>

namespace base::internal {

// Writes the whole buffer (a test's injected write failure applies): false
// with the errno in `error`.
bool WriteAllOf(int fd, const char* data, qsizetype size, int& error);
// Whether files may be made without a name first (a test may forbid it).
bool UnnamedFilesAllowed();
// The errno a test has every naming of a made file fail with (0: none).
int InjectedLinkError();

}  // namespace base::internal
