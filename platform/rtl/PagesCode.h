#pragma once
// The single-byte code pages that files from outside arrive in and that Qt
// 6.4 cannot decode on its own (ISO-8859-15 and Windows-1252 are missing):
// each byte becomes one UTF-16 character; and the files the program writes
// in them, one byte per character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zov {

enum TxPageCode {
    pcIso88591,   // Latin-1: every byte is its own code point
    pcIso885915,  // Latin-9: Latin-1 with the euro sign, Š, š, Ž, ž, Œ, œ and Ÿ in eight places
    pcWindows1252 // Latin-1 with printable characters in 0x80-0x9F; its five unassigned bytes keep their C1 code
};

QString DepuisPageCode(QByteArrayView octets, TxPageCode page);
// One byte per character (a surrogate pair is one character); a character
// the code page cannot hold becomes "?". The bytes read back by
// DepuisPageCode give the text again wherever it could be held.
QByteArray VersPageCode(QStringView texte, TxPageCode page);

} // namespace zov
