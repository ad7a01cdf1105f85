#pragma once
// A database file's structure read as the engine of this release lays it
// out on disk (ODS 12), without any engine: the pages the engine trusts
// without checking them itself, and falls over on or silently misuses when
// they are damaged (an index root sending it out of its page, a page
// inventory that hands out a page in use, a transaction inventory that says
// a rolled back change committed). The engine's own validation reads the
// tables' records and index keys; this reads what it does not: the header,
// the page inventories and SCN pages, the transaction inventories, the
// generator pages, every table's pointer pages and index root (as RDB$PAGES
// lists them) and the root page of each index.
//
// Reading a file an engine is writing may meet a page half way through a
// change: what looks wrong is read again before anything is said of it.
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>

namespace zov::fb {

// Numbered as the engine numbers them.
enum class GenrePage : uint8_t {
    Inconnu = 0,
    Entete = 1,
    Inventaire = 2,   // page inventory
    Transactions = 3, // transaction inventory
    Pointeurs = 4,
    Donnees = 5,
    RacineIndex = 6,
    Index = 7,
    Blob = 8,
    Generateurs = 9,
    Scn = 10,
};

// « l'inventaire des pages », « la racine des index »… (the log, the tests).
QString NomGenrePage(GenrePage genre);

struct ConstatPage {
    uint32_t Page = 0;
    GenrePage Genre = GenrePage::Inconnu;
    QString Texte; // French, for the error log and the support report
    // A page in use that its inventory marks free (the inventory's own
    // finding sums them up).
    bool MarqueeLibre = false;
};

struct BilanPages {
    // False: the file was not read (Raison); nothing is said of it.
    bool Lu = false;
    QString Raison;
    QVector<ConstatPage> Constats;
    bool Abimee() const { return !Constats.isEmpty(); }
    // A line a finding: « page 123 (la racine des index) : … ».
    QString Texte() const;
};

// How much of the file is read: its structure (a few pages of each table,
// at every opening), or all of it (every data, index and blob page, each
// checked by itself against the structure: before a change, and in the
// background of the login before any session reads it).
enum class PorteePages { Structure, Entier };

// abandon, when given and set meanwhile, stops a whole reading (its bilan
// then not read).
BilanPages InspecterPages(const QString& fichier, PorteePages portee = PorteePages::Structure,
                          const std::atomic<bool>* abandon = nullptr);

// One page of the structure, as the file describes it (the tests damage each kind).
struct PageDecrite {
    uint32_t Page = 0;
    GenrePage Genre = GenrePage::Inconnu;
    uint16_t Relation = 0;
    uint32_t Sequence = 0;
};
// The header, page inventories, SCN pages, and every page RDB$PAGES lists;
// empty when the file is not a database of this structure.
QVector<PageDecrite> PagesDeStructure(const QString& fichier);

} // namespace zov::fb
