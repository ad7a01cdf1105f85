/*
 * Reads a query result whole into memory and serves it to scripts as a list with a movable cursor.
 * LierParametres converts script values and binds them, LireResultat fetches the rows into a
 * TxResultatFD, and TxListeFD then moves over that result without going back to the database.
 * Cells keep a compact form chosen by column type; ValeurDeChamp turns them into script values on
 * reading, and ValeurPourChamp turns search keys into the cells' form. These conversions must
 * agree on that form, so a change to what LireResultat stores has to be carried through all of
 * them.
 */
#include "report/sources/ListeFD.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "report/sources/NomsSql.h"

#include <QTime>

#include <cmath>

namespace zov::report {

QString MessageVolume(const QString& nombre)
{
    return Format(Traduire(QStringLiteral("Cette édition porterait sur %s lignes : ajoutez une période ou un filtre "
                                          "(la liste courante) avant de la lancer.")),
                  {nombre});
}

std::shared_ptr<TxResultatFD> LireResultat(TxRequete& requete, int32_t plafond, bool sansValeurs)
{
    auto r = std::make_shared<TxResultatFD>();
    r->Sql = requete.Sql();
    // Opening already positions on the first row and tells whether there is one; Suivant answers
    // the same for the next. An empty result therefore still gets its columns below, with no
    // block.
    bool ligne = sansValeurs ? requete.OuvrirSansParametres() : requete.Ouvrir();
    const int nb = requete.NbChamps();
    r->Colonnes.reserve(nb);
    for (int k = 0; k < nb; ++k) {
        const fb::Champ c = requete.Champ(k);
        r->Colonnes.push_back({c.Nom(), c.Type(), c.Type() == fb::tyBlob ? c.SousType() : 0});
    }
    QVector<fb::TypeChamp> types;
    QVector<bool> blobTexte;
    for (const auto& c : r->Colonnes) {
        types << c.Type;
        blobTexte << (c.Type == fb::tyBlob && c.SousType == 1);
    }
    while (ligne) {
        // The test comes once a further row is known to exist: with a limit of 1000, exactly 1000
        // rows pass and the 1001st raises. The query is closed before the exception leaves.
        if (plafond > 0 && r->NbLignes >= plafond) {
            requete.Fermer();
            throw ExReport(MessageVolume(Traduire(QStringLiteral("plus de %s"))
                                             .replace(QStringLiteral("%s"), FormaterDecimales(double(plafond), 0))));
        }
        // A new block opens at rows 0, 1024, 2048 and so on, with room for all its cells. Row 2050
        // of a five-column result lands in block 2, where Cellule reads it from offset 2 * 5 = 10.
        if (r->NbLignes % TxResultatFD::LignesParBloc == 0) {
            r->Blocs.push_back({});
            r->Blocs.last().reserve(qsizetype(TxResultatFD::LignesParBloc) * nb);
        }
        QVector<QVariant>& cellules = r->Blocs.last();
        for (int k = 0; k < nb; ++k) {
            const fb::Champ c = requete.Champ(k);
            if (c.EstNull()) {
                // A NULL still takes its slot: Cellule computes offsets from the column count, so
                // a skipped cell would shift every later one in the block.
                cellules.push_back(QVariant());
                continue;
            }
            switch (types[k]) {
            case fb::tyEntier:
            case fb::tyDecimal:
            case fb::tyReel: cellules.push_back(c.Double()); break;
            case fb::tyBooleen: cellules.push_back(c.Booleen()); break;
            case fb::tyDate:
            // Stored as a number of days, the form that ValeurDeChamp rebuilds a DateHeure from
            // and that CelluleEgale compares.
            case fb::tyHorodatage: cellules.push_back(c.Date().Jours()); break;
            case fb::tyHeure: cellules.push_back(c.Valeur().toTime().toString(QStringLiteral("hh:mm:ss"))); break;
            case fb::tyBlob:
                if (blobTexte[k])
                    cellules.push_back(c.Texte());
                else
                    cellules.push_back(c.Octets());
                break;
            default: cellules.push_back(c.Texte()); break;
            }
        }
        ++r->NbLignes;
        ligne = requete.Suivant();
    }
    requete.Fermer();
    return r;
}

TxSorteChamp SorteDeChamp(const TxColonneFD& colonne)
{
    switch (colonne.Type) {
    case fb::tyTexte: return scTexte;
    case fb::tyEntier:
    case fb::tyDecimal:
    case fb::tyReel: return scNombre;
    case fb::tyDate:
    // A time is announced as a date although its cell is a text, which ValeurDeChamp returns
    // unchanged.
    case fb::tyHeure:
    case fb::tyHorodatage: return scDate;
    case fb::tyBooleen: return scBooleen;
    // Any BLOB that is not text is announced as an image; its bytes are not examined.
    case fb::tyBlob: return colonne.SousType == 1 ? scTexte : scImage;
    default: return scInconnue;
    }
}

TxValeur ValeurNulle(const TxColonneFD& colonne)
{
    const TxSorteChamp s = SorteDeChamp(colonne);
    // Also what TxListeFD::Valeur returns when the cursor is outside the rows, so reading past the
    // end looks like reading a NULL.
    return s == scNombre || s == scBooleen ? TxValeur::Absente() : TxValeur::DeTexte(QString());
}

TxValeur ValeurDeChamp(const TxColonneFD& colonne, const QVariant& cellule)
{
    if (!cellule.isValid())
        return ValeurNulle(colonne);
    switch (colonne.Type) {
    case fb::tyEntier:
    case fb::tyDecimal:
    case fb::tyReel: return TxValeur::DeNombre(cellule.toDouble());
    case fb::tyBooleen: return TxValeur::DeBooleen(cellule.toBool());
    case fb::tyDate:
    case fb::tyHorodatage: return TxValeur::DeTexte(DateEnTexte(DateHeure(cellule.toDouble())));
    case fb::tyBlob:
        // Binary content has no text form and reads as empty; TxListeFD::Octets gives the bytes.
        if (colonne.SousType != 1)
            return TxValeur::DeTexte(QString());
        return TxValeur::DeTexte(cellule.toString());
    default: return TxValeur::DeTexte(cellule.toString());
    }
}

// The key takes the form of the column's cells, a double, a bool, a day count or a text, so that
// CelluleEgale compares like with like.
QVariant ValeurPourChamp(const TxColonneFD& colonne, const TxValeur& valeur)
{
    switch (colonne.Type) {
    case fb::tyEntier:
    case fb::tyDecimal:
    case fb::tyReel: return valeur.EnNombre();
    case fb::tyBooleen: return valeur.EnBooleen();
    case fb::tyDate:
    case fb::tyHorodatage: {
        const QString t = valeur.EnTexte();
        DateHeure d;
        if (valeur.Sorte == svDate)
            return valeur.Date.Jours();
        if (TexteEnDate(t, d))
            return d.Jours();
        // A text that is no date stays a text. CelluleEgale sees that it is not a double and
        // matches no row, instead of comparing it as day zero.
        return t;
    }
    default: return valeur.EnTexte();
    }
}

namespace {

bool CelluleEgale(const TxColonneFD& colonne, const QVariant& cellule, const QVariant& cle)
{
    // A NULL cell equals no key, not even an empty one.
    if (!cellule.isValid())
        return false;
    switch (colonne.Type) {
    case fb::tyEntier:
    case fb::tyDecimal:
    case fb::tyReel: return cellule.toDouble() == cle.toDouble();
    case fb::tyBooleen: return cellule.toBool() == cle.toBool();
    case fb::tyDate:
    case fb::tyHorodatage:
        if (cle.typeId() != QMetaType::Double)
            return false;
        // Day counts are fractions held in doubles, hence the tolerance: 1e-9 of a day is under a
        // tenth of a millisecond.
        return std::fabs(cellule.toDouble() - cle.toDouble()) < 1e-9;
    case fb::tyBlob:
        // Binary BLOBs match nothing; text BLOBs go on to the text comparison, which ignores case
        // but not accents.
        if (colonne.SousType != 1)
            return false;
        [[fallthrough]];
    default: return cellule.toString().compare(cle.toString(), Qt::CaseInsensitive) == 0;
    }
}

} // namespace

QVariant VariantDeValeur(const TxValeur& v)
{
    switch (v.Sorte) {
    // An empty value is bound as a null that still carries the string type, not as an invalid
    // variant.
    case svVide: return QVariant(QMetaType(QMetaType::QString));
    case svNombre: {
        if (v.EstAbsente())
            return QVariant(QMetaType(QMetaType::QString));
        const double n = v.Nombre;
        // Whole numbers below 1e15 are bound as integers, where the conversion is exact: 12.0 goes
        // as 12, while 12.5 and 1e15 stay doubles.
        if (std::trunc(n) == n && std::fabs(n) < 1e15)
            return qint64(n);
        return n;
    }
    case svTexte: {
        DateHeure d;
        // Only a text that EstDateIso accepts may become a date. Other texts are bound as written,
        // even if TexteEnDate could read them.
        if (EstDateIso(v.Texte) && TexteEnDate(v.Texte, d)) {
            // A day count without a fraction is bound as a plain date; one such as 45000.5 keeps
            // its time and goes as a timestamp.
            if (d.Jours() == std::floor(d.Jours()))
                return d.VersDate();
            return d.VersDateHeure();
        }
        return v.Texte;
    }
    case svDate:
        if (v.Date.Jours() == std::floor(v.Date.Jours()))
            return v.Date.VersDate();
        return v.Date.VersDateHeure();
    case svListe: break;
    }
    throw ExReport(Traduire(QStringLiteral("Une liste ne se lie pas à un « ? »")));
}

void LierParametres(TxRequete& requete, const TxValeurs& valeurs, QVariantList* liees)
{
    const int nb = requete.Instruction().NbParametres();
    // Checked before the first Lier, so a wrong count binds nothing. A list among the values is
    // only met in the loop, after the values before it were bound.
    if (nb != valeurs.size())
        throw ExReport(Format(TraduirePluriel(QStringLiteral("La requête attend %d valeur pour ses « ? », "),
                                              QStringLiteral("La requête attend %d valeurs pour ses « ? », "), nb),
                              {nb})
                       + Denombrer(int(valeurs.size()), QStringLiteral("%d reçue"), QStringLiteral("%d reçues")));
    for (int k = 0; k < nb; ++k) {
        const QVariant v = VariantDeValeur(valeurs[k]);
        requete.Lier(k, v);
        // Appended without clearing, and in the converted form actually bound rather than the
        // script's.
        if (liees)
            *liees << v;
    }
}

// ---------------------------------------------------------------------------

TxListeFD::TxListeFD(PxSource source, std::shared_ptr<const TxResultatFD> resultat, const QString& table,
                     const QStringList& segments)
    : FSource(std::move(source)), FResultat(std::move(resultat)), FTable(table)
{
    const auto& colonnes = FResultat->Colonnes;
    for (int k = 0; k < colonnes.size(); ++k) {
        FNoms << colonnes[k].Nom;
        // When two columns fold to the same name, the later one answers to it, while FNoms still
        // lists both.
        FChamps.insert(SansAccents(colonnes[k].Nom), k);
    }
    for (const QString& s : segments) {
        const int k = FChamps.value(SansAccents(s), -1);
        // The index is all or nothing. If the second of three segments is not a column of the
        // result, the list still opens but has no segments, and VerifierCles then refuses Lit and
        // LitSupEgal.
        if (k < 0) {
            FColonnesSegments.clear();
            break;
        }
        FColonnesSegments << k;
    }
    if (FColonnesSegments.size() == segments.size())
        FSegments = segments;
    else
        FColonnesSegments.clear();
    FPosition = FResultat->NbLignes > 0 ? 0 : -1;
}

int TxListeFD::ChampDe(const QString& champ) const
{
    // A script reads the same few names on every row: fold each once.
    const auto it = FParNomDonne.constFind(champ);
    if (it != FParNomDonne.constEnd())
        return *it;
    const int k = FChamps.value(SansAccents(SansGuillemets(champ)), -1);
    // Unknown names are remembered too, as -1. The bound keeps scripts that build field names from
    // growing the table without end; names beyond it are simply folded at each read.
    if (FParNomDonne.size() < 256)
        FParNomDonne.insert(champ, k);
    return k;
}

QString TxListeFD::NomPourMessage() const
{
    return FTable.isEmpty() ? Traduire(QStringLiteral("la requête")) : FTable;
}

TxValeur TxListeFD::Valeur(const QString& champ)
{
    const int k = ChampDe(champ);
    // Tested before the position, so a wrong field name raises even on an empty list.
    if (k < 0)
        throw ExReport(Format(Traduire(QStringLiteral("Champ %s inconnu dans %s")), {champ, NomPourMessage()}));
    const TxColonneFD& c = FResultat->Colonnes[k];
    if (HorsLignes())
        return ValeurNulle(c);
    return ValeurDeChamp(c, FResultat->Cellule(FPosition, k));
}

QByteArray TxListeFD::Octets(const QString& champ)
{
    const int k = ChampDe(champ);
    if (k < 0 || HorsLignes())
        return {};
    const TxColonneFD& c = FResultat->Colonnes[k];
    if (c.Type != fb::tyBlob)
        return {};
    const QVariant& v = FResultat->Cellule(FPosition, k);
    if (!v.isValid())
        return {};
    // A text BLOB was stored as a QString and is given back encoded in UTF-8; other BLOBs come
    // back as fetched.
    return c.SousType == 1 ? v.toString().toUtf8() : v.toByteArray();
}

TxSorteChamp TxListeFD::SorteChamp(const QString& champ)
{
    const int k = ChampDe(champ);
    return k < 0 ? scInconnue : SorteDeChamp(FResultat->Colonnes[k]);
}

QString TxListeFD::Requete()
{
    QString t = Rogner(FResultat->Sql);
    // The bound values follow the statement, in the order of its "?": the text ends with " ; ? = "
    // and the literals separated by commas.
    if (!FResultat->Parametres.isEmpty()) {
        QStringList l;
        for (const QVariant& v : FResultat->Parametres)
            l << LitteralSql(v);
        t += QStringLiteral(" ; ? = ") + l.join(QStringLiteral(", "));
    }
    return t;
}

void TxListeFD::VerifierCles(const TxValeurs& cles, const QString& operation) const
{
    if (FSegments.isEmpty())
        throw ExReport(Format(Traduire(QStringLiteral("%s impossible : la liste %s n'a pas d'index")),
                              {operation, NomPourMessage()}));
    if (cles.isEmpty())
        throw ExReport(Format(Traduire(QStringLiteral("%s sur %s : aucune clé")), {operation, NomPourMessage()}));
    // Fewer keys than segments are allowed and bear on the leading ones: an index of three
    // segments takes one to three keys, and a fourth raises.
    if (cles.size() > FSegments.size())
        throw ExReport(Format(TraduirePluriel(QStringLiteral("%s sur %s : %d clés pour un index de %d segment"),
                                              QStringLiteral("%s sur %s : %d clés pour un index de %d segments"), int(FSegments.size())),
                              {operation, NomPourMessage(), int(cles.size()), int(FSegments.size())}));
}

void TxListeFD::Lit(const TxValeurs& cles)
{
    VerifierCles(cles, QStringLiteral("Lit"));
    const auto& colonnes = FResultat->Colonnes;
    QVector<QVariant> valeurs;
    // Keys are converted once, before the scan, each for the column of its own segment.
    for (int i = 0; i < cles.size(); ++i)
        valeurs << ValeurPourChamp(colonnes[FColonnesSegments[i]], cles[i]);
    // The scan starts from the first row wherever the cursor stands, and stops at the first match.
    // Without one, the cursor goes past the last row and Fin is true.
    for (int32_t r = 0; r < Nombre(); ++r) {
        bool egal = true;
        for (int i = 0; i < cles.size() && egal; ++i) {
            const int k = FColonnesSegments[i];
            egal = CelluleEgale(colonnes[k], FResultat->Cellule(r, k), valeurs[i]);
        }
        if (egal) {
            FPosition = r;
            return;
        }
    }
    FPosition = Nombre();
}

// Stops on the first row, in the query's own order, whose segments are not below the keys. Nothing
// is sorted here, so the result means "next key" only if the query returned its rows ordered by
// the segments: over 10, 20, 30, the key 15 stops on 20.
void TxListeFD::LitSupEgal(const TxValeurs& cles)
{
    VerifierCles(cles, QStringLiteral("LitSupEgal"));
    const auto& colonnes = FResultat->Colonnes;
    for (int32_t r = 0; r < Nombre(); ++r) {
        int32_t comparaison = 0;
        // A later segment counts only while the earlier ones are equal: for the keys 5, 8 the row
        // 6, 1 is accepted on its first segment alone.
        for (int i = 0; i < cles.size() && comparaison == 0; ++i) {
            const int k = FColonnesSegments[i];
            // Unlike Lit, the cell is converted to a script value and the key left as given, so a
            // NULL takes part in the comparison as ValeurNulle.
            comparaison = ComparerValeurLue(ValeurDeChamp(colonnes[k], FResultat->Cellule(r, k)), cles[i]);
        }
        if (comparaison >= 0) {
            FPosition = r;
            return;
        }
    }
    FPosition = Nombre();
}

} // namespace zov::report
