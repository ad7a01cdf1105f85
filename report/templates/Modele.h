#pragma once
// The reader of ".modele" template files: header values, blocks of zones,
// the raw script text and the comment lines that head the file.
#include "report/language/ModeleEdition.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace zov::report {

// The model of the text, or an ExReport naming the line of the first fault
// (followed by " (nom)" when a name is given); nothing partial survives.
std::unique_ptr<TxModele> LireModeleTexte(const QString& texte, const QString& nom = QString());

// The most bytes a template file may hold.
inline constexpr qint64 PlafondModele = qint64(16) << 20;

// The file read as UTF-8 (a leading byte-order mark skipped); its name,
// extension included, goes into the messages. Only a regular file is read,
// never more than PlafondModele: a refusal says why in French.
std::unique_ptr<TxModele> LireModele(const QString& fichier);
// Its bytes, read under the same rules.
QByteArray LireOctetsModele(const QString& fichier);
// The model of bytes so read, named by the file.
std::unique_ptr<TxModele> LireModeleOctets(const QByteArray& octets, const QString& fichier);

} // namespace zov::report
