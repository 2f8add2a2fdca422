#pragma once
// The file cipher of the transfer files: AES-256-GCM under a key derived
// from the passphrase (PBKDF2-HMAC-SHA256 with a random salt per file).
//
// A file is: the mark "LDXWEN1\n", the 16-byte salt, the 12-byte nonce, the
// enciphered bytes, and the 16-byte tag that authenticates the mark, salt,
// nonce and every enciphered byte. Both ends of an exchange are this
// program; the format is ours.
//
// The target appears only on success: it is written under a temporary name
// and renamed when whole and, when deciphering, when the tag has proved the
// passphrase right and the file undamaged. A wrong passphrase, a damaged or
// truncated file, or any read or write failure leaves no target (and an
// existing target as it was). Both stream: memory stays small whatever the
// file's size.

#include <string>

namespace comm {

// True when the target was written.
bool EncryptFile(const std::string& source, const std::string& target, const std::string& passphrase);
bool DecryptFile(const std::string& source, const std::string& target, const std::string& passphrase);

}  // namespace comm
