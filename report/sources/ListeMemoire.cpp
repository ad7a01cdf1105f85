/*
 * Serves the application's in-memory tables and roots to scripts. A TxListeMemoire is a view: it
 * holds row numbers into a shared table, so sorting reorders those numbers and leaves the table's
 * rows in place. The cursor is a position in that view, and reading goes from position to row
 * number to column. Searches scan the view on its segments, which also serve as the sort keys.
 * TxRacineMemoire is the single-record counterpart, with one value per field and no cursor.
 */
#include "report/sources/ListeMemoire.h"

#include "core/Format.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zov::report {

TxListeMemoire::TxListeMemoire(PxTableMemoire table, QVector<int32_t> lignes, const QStringList& segments)
    : FTable(std::move(table)), FLignes(std::move(lignes)), FSegments(segments)
{
    // FColonnes stays parallel to FSegments. An unknown segment raises here, so a list that was
    // built can use every one of its segments.
    for (const QString& s : FSegments) {
        const int32_t k = FTable->IndiceChamp(s);
        if (k < 0)
            throw ExReport(QStringLiteral("Champ %1 inconnu dans %2").arg(s, FTable->Nom()));
        FColonnes << k;
    }
    FPosition = FLignes.isEmpty() ? -1 : 0;
}

std::shared_ptr<TxListeMemoire> TxListeMemoire::CreerVide(const QString& table)
{
    auto l = std::make_shared<TxListeMemoire>(std::make_shared<TxTableMemoire>(table, QStringList()),
                                              QVector<int32_t>(), QStringList());
    // With this flag, Valeur answers an empty text for a field the table lacks, which is every
    // field here, instead of raising.
    l->FVide = true;
    return l;
}

// Sorts on all the segments in order, with one direction flag for each; a segment without a flag
// sorts ascending, and surplus flags are ignored.
void TxListeMemoire::Trier(const QVector<bool>& descendants)
{
    if (FColonnes.isEmpty())
        return;
    // The compared values are looked up once: the sort then reads them
    // through one pointer each.
    const QVector<TxValeurs>& lignes = FTable->Lignes();
    const qsizetype n = FLignes.size(), m = FColonnes.size();
    // A grid of n rows by m segments: with three segments, the value of position 2 for segment 1
    // is at 2 * 3 + 1 = 7. It points into the table, whose rows must not move during the sort.
    std::vector<const TxValeur*> valeurs(static_cast<size_t>(n * m));
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype s = 0; s < m; ++s)
            valeurs[size_t(i * m + s)] = &lignes[FLignes[i]][FColonnes[s]];
    std::vector<bool> sens(static_cast<size_t>(m), false);
    for (qsizetype s = 0; s < m && s < descendants.size(); ++s)
        sens[size_t(s)] = descendants[s];
    const int32_t* rangs = FLignes.constData();
    std::vector<int32_t> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    std::sort(ordre.begin(), ordre.end(), [&](int32_t x, int32_t y) {
        const TxValeur* const* a = &valeurs[size_t(x * m)];
        const TxValeur* const* b = &valeurs[size_t(y * m)];
        for (qsizetype s = 0; s < m; ++s)
            if (const int32_t c = ComparerValeursVite(*a[s], *b[s]))
                return sens[size_t(s)] ? c > 0 : c < 0;
        // Equal rows follow their row number in the table, whatever the directions, since
        // std::sort alone promises no order for them. With FLignes 4, 7, 2 and values b, a, b, the
        // result is 7, 2, 4.
        return rangs[x] < rangs[y];
    });
    QVector<int32_t> triees(n);
    for (qsizetype i = 0; i < n; ++i)
        triees[i] = rangs[ordre[size_t(i)]];
    FLignes = std::move(triees);
    // The cursor returns to the first row. A bookmark taken before the sort is a position, so it
    // may now designate another row.
    FPosition = FLignes.isEmpty() ? -1 : 0;
}

QString TxListeMemoire::Table() { return FTable->Nom(); }
QStringList TxListeMemoire::Champs() { return FTable->Champs(); }
int32_t TxListeMemoire::Nombre() { return int32_t(FLignes.size()); }
bool TxListeMemoire::Fin() { return HorsLignes(); }
// Same test as Fin: true outside the rows at either end and false on the first row, so a backward
// loop ends once Precedent has left that row.
bool TxListeMemoire::Debut() { return HorsLignes(); }
void TxListeMemoire::Premier() { FPosition = FLignes.isEmpty() ? -1 : 0; }
void TxListeMemoire::Dernier() { FPosition = Nombre() - 1; }

void TxListeMemoire::Suivant()
{
    // The cursor stops one step beyond the last row, as Precedent stops at -1, so a single step
    // back returns to a row however often the end was passed.
    if (FPosition < Nombre())
        ++FPosition;
}

void TxListeMemoire::Precedent()
{
    if (FPosition >= 0)
        --FPosition;
}

int32_t TxListeMemoire::Signet() { return HorsLignes() ? -1 : FPosition; }

// A bookmark outside the rows, including the -1 that Signet gives there, leads past the last row.
void TxListeMemoire::AllerAuSignet(int32_t signet) { FPosition = signet >= 0 && signet < Nombre() ? signet : Nombre(); }

void TxListeMemoire::VerifierCles(const char* operation, const TxValeurs& cles) const
{
    const QString op = QLatin1String(operation);
    if (FColonnes.isEmpty())
        throw ExReport(QStringLiteral("%1 impossible : la liste %2 n'a pas d'index").arg(op, FTable->Nom()));
    if (cles.isEmpty())
        throw ExReport(QStringLiteral("%1 sur %2 : aucune clé").arg(op, FTable->Nom()));
    if (cles.size() > FColonnes.size())
        throw ExReport(QStringLiteral("%1 sur %2 : %3 clés pour un index de %4")
                           .arg(op, FTable->Nom(), QString::number(cles.size()),
                                Denombrer(int32_t(FColonnes.size()), QStringLiteral("%d segment"), QStringLiteral("%d segments")).Texte()));
}

// Gives the sign of the first segment that differs, or 0 when all the given keys match. The
// argument is a row number of the table, not a position in the view, and VerifierCles must have
// passed first, as it bounds the keys by the segments.
int32_t TxListeMemoire::ComparerLigne(int32_t ligne, const TxValeurs& cles) const
{
    const TxValeurs& valeurs = FTable->Lignes()[ligne];
    for (qsizetype i = 0; i < cles.size(); ++i)
        if (const int32_t c = ComparerValeursVite(valeurs[FColonnes[i]], cles[i]))
            return c;
    return 0;
}

void TxListeMemoire::Lit(const TxValeurs& cles)
{
    VerifierCles("Lit", cles);
    for (qsizetype i = 0; i < FLignes.size(); ++i) {
        if (ComparerLigne(FLignes[i], cles) == 0) {
            FPosition = int32_t(i);
            return;
        }
    }
    FPosition = Nombre();
}

void TxListeMemoire::LitSupEgal(const TxValeurs& cles)
{
    VerifierCles("LitSupEgal", cles);
    // The first row not below the keys, in the view's order; this finds the next key when the view
    // is ascending on its segments.
    for (qsizetype i = 0; i < FLignes.size(); ++i) {
        if (ComparerLigne(FLignes[i], cles) >= 0) {
            FPosition = int32_t(i);
            return;
        }
    }
    FPosition = Nombre();
}

TxValeur TxListeMemoire::Valeur(const QString& champ)
{
    const int32_t k = FTable->IndiceChamp(champ);
    if (k < 0) {
        if (FVide)
            return TxValeur::DeTexte(QString());
        throw ExReport(QStringLiteral("Champ %1 inconnu dans %2").arg(champ, FTable->Nom()));
    }
    // An unknown field has already raised at this point; a known one reads as empty text outside
    // the rows.
    if (HorsLignes())
        return TxValeur::DeTexte(QString());
    return FTable->Lignes()[FLignes[FPosition]][k];
}

bool TxListeMemoire::ChampExiste(const QString& champ) { return FTable->IndiceChamp(champ) >= 0; }

QByteArray TxListeMemoire::Octets(const QString& champ)
{
    const int32_t k = FTable->IndiceChamp(champ);
    // Unlike Valeur, an unknown field gives no bytes and raises nothing.
    if (k < 0 || HorsLignes())
        return {};
    return OctetsDeValeur(FTable->Lignes()[FLignes[FPosition]][k], FTable->Dossier);
}

TxSorteChamp TxListeMemoire::SorteChamp(const QString& champ) { return FTable->SorteColonne(FTable->IndiceChamp(champ)); }

// ---------------------------------------------------------------- roots

namespace {

bool EstBlanc(const QString& t)
{
    // An empty text is blank too, as is one made only of control characters and spaces. A no-break
    // space, U+00A0, counts as a visible character.
    for (QChar c : t)
        if (c.unicode() > u' ')
            return false;
    return true;
}

} // namespace

TxRacineMemoire::TxRacineMemoire(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                                 const QString& dossierFichiers)
    : FNom(nom), FChamps(champs), FDossier(dossierFichiers)
{
    if (EstBlanc(nom))
        throw ExReport(QStringLiteral("Une racine de l'application doit avoir un nom"));
    if (champs.isEmpty())
        throw ExReport(QStringLiteral("Racine %1 sans champ").arg(nom));
    for (const QString& c : champs)
        if (EstBlanc(c))
            throw ExReport(QStringLiteral("Racine %1 : nom de champ vide").arg(nom));
    // Every field gets a value: with three fields and two values the third is an empty text, and
    // values beyond the fields are dropped. Valeur can thus index FValeurs with any position
    // Indice finds.
    FValeurs = TxValeurs(champs.size(), TxValeur::DeTexte(QString()));
    for (qsizetype i = 0; i < FValeurs.size() && i < valeurs.size(); ++i)
        FValeurs[i] = valeurs[i];
}

int32_t TxRacineMemoire::Indice(const QString& champ) const
{
    // The first matching field wins when two names compare as equal.
    for (qsizetype i = 0; i < FChamps.size(); ++i)
        if (MemeTexteSansAccents(FChamps[i], champ))
            return int32_t(i);
    return -1;
}

TxValeur TxRacineMemoire::Valeur(const QString& champ)
{
    const int32_t k = Indice(champ);
    if (k < 0)
        throw ExReport(QStringLiteral("Champ %1 inconnu dans la racine %2").arg(champ, FNom));
    return FValeurs[k];
}

bool TxRacineMemoire::ChampExiste(const QString& champ) { return Indice(champ) >= 0; }

QByteArray TxRacineMemoire::Octets(const QString& champ)
{
    const int32_t k = Indice(champ);
    return k < 0 ? QByteArray() : OctetsDeValeur(FValeurs[k], FDossier);
}

} // namespace zov::report
