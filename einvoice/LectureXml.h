#pragma once
// A small non-validating XML reader for documents that arrive from outside
// (received invoices, the platform's messages). It refuses every document
// type declaration, so that no entity beyond the five predefined ones and
// character references is ever expanded and nothing outside the document is
// ever fetched. Elements are addressed by local name; each carries a read
// mark, so that NonLus can say what a reader left behind.
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <vector>

namespace zov {

// A document that does not read: "XML illisible, ligne %d : %s", or a value
// an invoice reader cannot take.
class EXmlLecture : public Exception {
public:
    using Exception::Exception;
};

// Deeper nesting fails: a hostile document cannot exhaust the stack.
inline constexpr int ProfondeurMaxXml = 256;
// The most bytes LireXml takes (tests lower it).
extern qint64 PlafondLectureXml;

class TxNoeudXml {
public:
    TxNoeudXml() = default;
    TxNoeudXml(const TxNoeudXml&) = delete;
    TxNoeudXml& operator=(const TxNoeudXml&) = delete;

    QString Nom;        // local name
    QString Prefixe;    // before the first ":" of the tag name, or empty
    QString EspaceNoms; // bound to the prefix where the element stands; empty when none
    QString Texte;      // all character data directly inside, blanks between children included
    TxNoeudXml* Parent = nullptr;
    bool Lu = false;

    const std::vector<std::unique_ptr<TxNoeudXml>>& Enfants() const { return FEnfants; }
    // The first child of that local name (case counts), marked read; null when none.
    TxNoeudXml* Enfant(QStringView nom);
    // Every child of that name, in order, each marked read.
    QList<TxNoeudXml*> EnfantsNommes(QStringView nom);
    // Enfant name after name, each element on the way marked read; null as
    // soon as one is missing. No name: the node itself.
    TxNoeudXml* Chemin(std::initializer_list<QStringView> noms);
    // The text at the path without the characters up to U+0020 at its ends;
    // empty when the path does not exist.
    QString Valeur(std::initializer_list<QStringView> noms);
    // The first attribute of that local name; empty when none. Marks nothing.
    QString Attribut(QStringView nom) const;
    // What was not read under this node, in document order: "a/b/c" for an
    // element without text, "a/b/c = " and at most 60 characters of its text
    // otherwise; the descendants of an unread element are not listed.
    QStringList NonLus() const;

private:
    friend class TxAnalyseur;
    void ListerNonLus(QString& chemin, QStringList& r) const;

    std::vector<std::unique_ptr<TxNoeudXml>> FEnfants;
    QList<QPair<QString, QString>> FAttributs; // local name, decoded value; no namespace declarations
};

// Decodes the bytes (UTF-8, or the declared "iso-8859-1", "latin1",
// "iso-8859-15" or "windows-1252"; a UTF-8 byte-order mark is skipped) and
// returns the root. Syntax errors raise EXmlLecture; an unknown encoding and
// a character reference outside Unicode raise a plain Exception. Nothing is
// left behind on failure.
std::unique_ptr<TxNoeudXml> LireXml(const QByteArray& octets);

} // namespace zov
