#pragma once
// A dossier's file damaged page kind by page kind: for each kind the engine
// lays out (header, page and transaction inventories, SCN, generators, and
// a table's pointer page, data page, index root, index page and blob page),
// one page overwritten by random bytes whole, from its byte 16 (its body)
// or from its byte 64 (the fields of its body's head kept), given back as
// zeros, or marked free in the page inventory. The same pages every run.
#include "platform/fb/Pages.h"
#include "tests/support/Abimures.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QVector>

namespace zov::test {

// How the page is damaged.
enum class TxFormeAbimure {
    Entiere,  // random bytes over the whole page
    Corps,    // random from byte 16
    Corps64,  // random from byte 64
    Zeros,    // the page given back as zeros
    Libre,    // its bit of the page inventory flipped: marked free
};

struct TxPageAbimee {
    QString Nom; // « inventaire-des-pages-corps »…
    fb::GenrePage Genre = fb::GenrePage::Inconnu;
    TxFormeAbimure Forme = TxFormeAbimure::Entiere;
    quint32 Page = 0;
    QByteArray Octets;
    // A blob page's bytes past its head are the text it holds: other bytes
    // there are another text, which no reader tells from the right one.
    bool Indecelable = false;
};

inline QString NomForme(TxFormeAbimure f)
{
    switch (f) {
    case TxFormeAbimure::Entiere: return QStringLiteral("entiere");
    case TxFormeAbimure::Corps: return QStringLiteral("corps");
    case TxFormeAbimure::Corps64: return QStringLiteral("corps64");
    case TxFormeAbimure::Zeros: return QStringLiteral("zeros");
    case TxFormeAbimure::Libre: return QStringLiteral("libre");
    }
    return {};
}

// The file with that page damaged so (the random bytes the same every run).
inline QByteArray AbimerPageSelon(QByteArray fichier, quint32 page, int taille, TxFormeAbimure forme)
{
    const qsizetype debut = qsizetype(page) * taille;
    switch (forme) {
    case TxFormeAbimure::Entiere:
    case TxFormeAbimure::Corps:
        return AbimerPage(fichier, page, taille, forme == TxFormeAbimure::Corps);
    case TxFormeAbimure::Corps64: {
        QRandomGenerator g(4099 + page);
        for (qsizetype i = debut + 64; i < debut + taille && i < fichier.size(); ++i)
            fichier[i] = char(g.generate() & 0xFF);
        return fichier;
    }
    case TxFormeAbimure::Zeros:
        for (qsizetype i = debut; i < debut + taille && i < fichier.size(); ++i)
            fichier[i] = '\0';
        return fichier;
    case TxFormeAbimure::Libre: {
        // One bit a page after the inventory's 28 bytes of head, 1 for free;
        // each inventory the last page of the span of the one before.
        const quint32 parInventaire = quint32(taille - 28) * 8;
        const quint32 rang = page / parInventaire;
        const quint32 inventaire = rang == 0 ? 1 : rang * parInventaire - 1;
        const quint32 bit = page - rang * parInventaire;
        const qsizetype o = qsizetype(inventaire) * taille + 28 + bit / 8;
        fichier[o] = char(uchar(fichier[o]) ^ (1u << (bit % 8)));
        return fichier;
    }
    }
    return fichier;
}

inline QString NomCourt(fb::GenrePage g)
{
    switch (g) {
    case fb::GenrePage::Entete: return QStringLiteral("en-tete");
    case fb::GenrePage::Inventaire: return QStringLiteral("inventaire-des-pages");
    case fb::GenrePage::Transactions: return QStringLiteral("inventaire-des-transactions");
    case fb::GenrePage::Pointeurs: return QStringLiteral("pointeurs");
    case fb::GenrePage::Donnees: return QStringLiteral("donnees");
    case fb::GenrePage::RacineIndex: return QStringLiteral("racine-des-index");
    case fb::GenrePage::Index: return QStringLiteral("index");
    case fb::GenrePage::Blob: return QStringLiteral("blob");
    case fb::GenrePage::Generateurs: return QStringLiteral("generateurs");
    case fb::GenrePage::Scn: return QStringLiteral("scn");
    case fb::GenrePage::Inconnu: break;
    }
    return QStringLiteral("page");
}

// The kinds whose pages the file's own structure lists (read before any
// engine opens it); the others the engine reads as it goes.
inline bool GenreDeStructure(fb::GenrePage g)
{
    return g != fb::GenrePage::Donnees && g != fb::GenrePage::Index && g != fb::GenrePage::Blob;
}

// The pages of `fichier` (a sound database) chosen for each kind, those of
// table `relation` for its own kinds (the leaf of its index `index`, as the
// engine numbers it from 0, when given; a blob page holding `noteDuBlob`, a
// run of the table's long notes); a kind the file lacks is left out (the
// caller checks it has all ten).
// genres: those kinds only, when given (each case is a copy of the file).
inline QVector<TxPageAbimee> PagesAbimees(const QString& fichier, int relation, int index = -1,
                                          const QByteArray& noteDuBlob = QByteArray(256, 'n'),
                                          const QVector<fb::GenrePage>& genres = {})
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray entier = f.readAll();
    const int taille = TaillePageBase(entier);
    QVector<fb::PageDecrite> structure = fb::PagesDeStructure(fichier);
    const auto premiere = [&](fb::GenrePage g, int rel) -> qint64 {
        for (const fb::PageDecrite& p : structure)
            if (p.Genre == g && (rel < 0 || p.Relation == rel) && p.Sequence == 0)
                return p.Page;
        for (const fb::PageDecrite& p : structure)
            if (p.Genre == g && (rel < 0 || p.Relation == rel))
                return p.Page;
        return -1;
    };
    QVector<std::pair<fb::GenrePage, qint64>> choix = {
        {fb::GenrePage::Entete, 0},
        {fb::GenrePage::Inventaire, premiere(fb::GenrePage::Inventaire, -1)},
        {fb::GenrePage::Transactions, premiere(fb::GenrePage::Transactions, -1)},
        {fb::GenrePage::Scn, premiere(fb::GenrePage::Scn, -1)},
        {fb::GenrePage::Generateurs, premiere(fb::GenrePage::Generateurs, -1)},
        {fb::GenrePage::Pointeurs, premiere(fb::GenrePage::Pointeurs, relation)},
        {fb::GenrePage::RacineIndex, premiere(fb::GenrePage::RacineIndex, relation)},
    };
    // A data page in the middle of the table, a leaf of one of its indexes
    // (not a root, which the structure reads), a blob page.
    const QVector<quint32> donnees = PagesDuType(entier, 5, relation);
    choix.append({fb::GenrePage::Donnees, donnees.isEmpty() ? -1 : qint64(donnees[donnees.size() / 2])});
    qint64 feuille = -1;
    for (const quint32 p : PagesDuType(entier, 7, relation)) {
        if (index >= 0 && uchar(entier[qsizetype(p) * taille + 32]) != index)
            continue;
        bool racine = false;
        for (const fb::PageDecrite& d : structure)
            racine = racine || (d.Genre == fb::GenrePage::Index && d.Page == p);
        if (!racine) {
            feuille = p;
            break;
        }
    }
    choix.append({fb::GenrePage::Index, feuille});
    qint64 blob = -1;
    for (const quint32 p : PagesDuType(entier, 8))
        if (entier.mid(qsizetype(p) * taille, taille).contains(noteDuBlob)) {
            blob = p;
            break;
        }
    choix.append({fb::GenrePage::Blob, blob});
    QVector<TxPageAbimee> r;
    for (const auto& [genre, page] : choix) {
        if (page < 0 || (!genres.isEmpty() && !genres.contains(genre)))
            continue;
        for (const TxFormeAbimure forme : {TxFormeAbimure::Entiere, TxFormeAbimure::Corps, TxFormeAbimure::Corps64,
                                           TxFormeAbimure::Zeros, TxFormeAbimure::Libre})
            r << TxPageAbimee{NomCourt(genre) + u'-' + NomForme(forme), genre, forme, quint32(page),
                              AbimerPageSelon(entier, quint32(page), taille, forme),
                              genre == fb::GenrePage::Blob && forme == TxFormeAbimure::Corps64};
    }
    return r;
}

} // namespace zov::test
