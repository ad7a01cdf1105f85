/*
 * Builds what a template reads about the printed document: named roots of fixed values and
 * in-memory tables, each with its plain-language names. DeclarerDocument loads the record and
 * hands it to DeclarerPiece, which gathers the root's fields in a TxChampsEnCours, declares them
 * as one root, then declares the tables and notes the document. Everything lands in members of the
 * source, where ordered name lists are what the lookups scan. A root or table must therefore be
 * declared before a lookup can find it, and the first declared name that matches wins.
 */
#include "report/sources/DocumentEdition.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/Ventes.h"
#include "report/language/Fonctions.h"
#include "report/sources/NomsSql.h"
#include "report/sources/RacineFigee.h"
#include "report/sources/SourceEditions.h"

namespace zov::report {

std::function<TxIdentifiantsClientFe(const zov::TxPieceVente& piece)> xIdentifiantsClientEdition;

QString TexteJour(DateHeure d)
{
    if (d.EstVide())
        return {};
    return d.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
}

DateHeure AujourdhuiEdition() { return LireHorloge().SansHeure(); }

void TxChampsEnCours::Ajouter(const char* nom, const char* description, const TxValeur& valeur, TxSorteChamp sorte)
{
    AjouterTel(QString::fromUtf8(nom), Traduire(QString::fromUtf8(description)), valeur, sorte);
}

void TxChampsEnCours::AjouterTel(const QString& nom, const QString& description, const TxValeur& valeur,
                                 TxSorteChamp sorte)
{
    // The three lists grow together: position i in each belongs to the same field, and
    // DeclarerRacineDocument pairs them by that position.
    Noms << nom;
    Valeurs << valeur;
    Sortes << sorte;
    FSource.DeclarerNomEnClair(FRacine, nom, description);
}

// Called again after further fields were appended, this replaces the root with the longer one.
void TxChampsEnCours::Declarer() { FSource.DeclarerRacineDocument(FRacine, Noms, Valeurs, Sortes); }

TxColonneDecrite Colonne(const char* nom, TxSorteChamp sorte, const char* description)
{
    return {QString::fromUtf8(nom), sorte, Traduire(QString::fromUtf8(description))};
}

TxTableMemoire& DeclarerTableDecrite(TxSourceEditions& source, const QString& nom, const char* description,
                                     const QVector<TxColonneDecrite>& colonnes)
{
    QStringList noms;
    QVector<TxSorteChamp> sortes;
    for (const TxColonneDecrite& c : colonnes) {
        noms << c.Nom;
        sortes << c.Sorte;
    }
    TxTableMemoire& t = source.DeclarerTableDocument(nom, noms, sortes);
    source.DeclarerNomEnClair(nom, QString(), Traduire(QString::fromUtf8(description)));
    for (const TxColonneDecrite& c : colonnes)
        source.DeclarerNomEnClair(nom, c.Nom, c.Description);
    return t;
}

// ---------------------------------------------------------------------------
// Declaring primitives and lookups

void TxSourceEditions::DeclarerRacineDocument(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                                              const QVector<TxSorteChamp>& sortes)
{
    // A root declared twice keeps its first place in the name list and is not listed again; the
    // inserts below replace its content.
    if (!FRacinesDocument.contains(nom))
        FNomsRacinesDocument << nom;
    FRacinesDocument.insert(nom, std::make_shared<TxRacineFigee>(nom, champs, valeurs, sortes));
    QVector<TxChampDecrit> decrits;
    decrits.reserve(champs.size());
    // A field without a kind becomes scInconnue: with three fields and two kinds, the third is
    // unknown. The plain name stays empty here because ChampsDocument fills it in at each read.
    for (int i = 0; i < champs.size(); ++i)
        decrits.push_back({champs[i], QString(), i < sortes.size() ? sortes[i] : scInconnue});
    FChampsRacinesDocument.insert(nom, decrits);
}

TxTableMemoire& TxSourceEditions::DeclarerTableDocument(const QString& nom, const QStringList& champs,
                                                        const QVector<TxSorteChamp>& sortes)
{
    // Created with the first table, so a null FDocument means that no table was declared;
    // ChercherTableDocument relies on this.
    if (!FDocument)
        FDocument = std::make_unique<TxSourceMemoire>();
    // Must be tested before CreerTable: afterwards the table would already exist, its name would
    // never be listed and ChercherTableDocument could not find it.
    if (!FDocument->TableExiste(nom))
        FNomsTablesMemoire << nom;
    TxTableMemoire& t = FDocument->CreerTable(nom, champs);
    FSortesTablesMemoire.insert(nom, sortes);
    return t;
}

bool TxSourceEditions::ChercherTableDocument(const QString& nom, TxTableMemoire*& table)
{
    table = nullptr;
    if (!FDocument)
        return false;
    const QString cherche = Rogner(SansGuillemets(Rogner(nom)));
    for (const QString& n : FNomsTablesMemoire)
        if (MemeTexteSansAccents(n, cherche)) {
            // The table is fetched by its declared spelling, not by the one asked for, since the
            // two may differ.
            table = &FDocument->Table(n);
            return true;
        }
    return false;
}

// The table must be one declared in this source: FDocument is dereferenced directly and exists
// only once a table has been declared.
PxListe TxSourceEditions::OuvrirTableDocument(const TxTableMemoire& table)
{
    return FDocument->OuvrirTable(table.Nom(), QString());
}

bool TxSourceEditions::ChampsDocument(const QString& nom, QVector<TxChampDecrit>& champs)
{
    champs.clear();
    const QString n = Rogner(nom);
    // Roots are searched before tables, so a root hides a table of the same name.
    for (const QString& r : FNomsRacinesDocument)
        if (MemeTexteSansAccents(r, n)) {
            champs = FChampsRacinesDocument.value(r);
            // Plain names are looked up on the copy at each call, so a name declared after the
            // root still shows.
            for (TxChampDecrit& c : champs)
                c.NomEnClair = NomEnClair(r, c.Reference);
            return true;
        }
    TxTableMemoire* t = nullptr;
    if (!ChercherTableDocument(nom, t))
        return false;
    const QVector<TxSorteChamp> sortes = FSortesTablesMemoire.value(t->Nom());
    for (int i = 0; i < t->Champs().size(); ++i) {
        const QString& c = t->Champs()[i];
        champs.push_back({c, NomEnClair(t->Nom(), c), i < sortes.size() ? sortes[i] : scInconnue});
    }
    return true;
}

PxListe TxSourceEditions::RacineDocument(const QString& nom)
{
    const QString n = Rogner(nom);
    for (const QString& r : FNomsRacinesDocument)
        if (MemeTexteSansAccents(r, n))
            return FRacinesDocument.value(r);
    return nullptr;
}

QString TxSourceEditions::NumeroTvaTiers(int32_t idTiers)
{
    if (idTiers <= 0)
        return {};
    auto q = RequeteGardee(QStringLiteral("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"));
    q->Lier(0, idTiers);
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

// ---------------------------------------------------------------------------
// The document

void TxSourceEditions::DeclarerDocument(qint64 id)
{
    const zov::TxPieceVente piece = zov::TxPiecesVente::Charger(id);
    // Tested before anything is declared: a document that is gone leaves no root or table behind.
    if (!piece.Existant)
        throw ExReport(Traduire(QStringLiteral("Ce document n'existe plus.")));
    DeclarerPiece(piece);
}

void TxSourceEditions::DeclarerPiece(const zov::TxPieceVente& piece)
{
    const QString racine = zov::TxPiecesVente::NomEdition(piece.TypePiece);
    DeclarerNomEnClair(racine, QString(),
                       Format(Traduire(QStringLiteral("%s (le document)")),
                              {zov::TxPiecesVente::LibelleType(piece.TypePiece)}));
    TxChampsEnCours champs(*this, racine);
    AjouterChampsRacine(piece, champs);
    // Must follow AjouterChampsRacine: the root receives only the fields gathered so far.
    champs.Declarer();
    DeclarerTablesPiece(piece, racine);
    NoterDocumentDeclare(racine);
}

void TxSourceEditions::NoterDocumentDeclare(const QString& racine)
{
    if (!FDocumentsDeclares.contains(racine, Qt::CaseInsensitive))
        FDocumentsDeclares << racine;
}

} // namespace zov::report
