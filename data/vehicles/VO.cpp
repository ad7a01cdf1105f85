/*
 * Manages the garage's stock of used and new vehicles: each row of VOVN_VEHICULES is one stay of a
 * vehicle, with its prices, reservation and police-book number. A save derives the amounts, checks
 * the record against the stored one, then in one transaction writes the vehicle, totals its
 * internal transfers, draws a missing police number and writes the stay. Columns that some
 * dossiers lack are probed once per database attachment and left out of the SQL where absent.
 * Amounts, labels and the SQL of the list come from shared helpers, so screens and queries agree.
 * The document code receives its vehicle functions from here.
 */
#include "data/vehicles/VO.h"

#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TransfertLot.h"
#include "data/reference/Compteurs.h"
#include "data/vehicles/VehiculesDocuments.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace zov {

namespace {

const QString CompteurPolice = QStringLiteral("LIVPOL");
// Compared with the constraint named by a failed write. It has to match the name in the database,
// otherwise a duplicate police number comes up as a raw database error instead of the explained
// message.
const QString ClePolice = QStringLiteral("UQ_VOVN_VEHICULES_POLICE");

QString Texte(const TxRequete& q, const QString& col) { return Rogner(q.Champ(col).Texte()); }
DateHeure Jour(const TxRequete& q, const QString& col) { return q.Champ(col).Date().SansHeure(); }
// Day counts carry the time as a fraction, so rounding down drops it: 45000.75 becomes 45000. An
// empty date stays empty.
DateHeure Jour(DateHeure d) { return d.EstVide() ? DateHeure() : DateHeure(std::floor(d.Jours())); }
QString Jj(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// In the records 0 means none; the table holds NULL for it. Used for ids and for kilometre
// readings alike, so a reading of 0 is stored as unknown.
QVariant EntierOuNull(int32_t n) { return n > 0 ? QVariant(n) : QVariant(); }
QVariant Id64OuNull(qint64 n) { return n > 0 ? QVariant(n) : QVariant(); }
QVariant Montant(Monnaie m) { return QVariant::fromValue(m); }
// Trimmed before it is cut, so leading blanks do not use up the column's length. Text that is too
// long is shortened silently, not refused.
QVariant Coupe(const QString& t, int longueur) { return TexteOuNull(Rogner(t).left(longueur)); }

// Quoted for SQL text: inner quotes doubled.
QString Quoter(const QString& t) { return LitteralSql(QVariant(t)); }

// One WHEN branch of a CASE. The cast gives every branch the same varying type, so short labels
// are not padded to the length of the longest. A translated label has to fit in 40 characters or
// the query fails.
QString CaseLibelle(const QString& code, const QString& libelle)
{
    return QStringLiteral(" WHEN ") + Quoter(code) + QStringLiteral(" THEN CAST(") + Quoter(libelle)
        + QStringLiteral(" AS VARCHAR(40))");
}

// A rate of 20 gives 1.2, the factor between a price without tax and the same price with tax.
double Facteur(double taux) { return taux / 100.0 + 1.0; }
// Amount x factor, or amount / factor, to the cent.
Monnaie Fois(Monnaie m, double facteur) { return ArrondirAuCentime(double(m.Unites()) * facteur / 10000.0); }
// Units are ten-thousandths: 120.00 is 1,200,000 units, and divided by 1.2 and by 10000 it gives
// 100.00.
Monnaie Divise(Monnaie m, double facteur) { return ArrondirAuCentime(double(m.Unites()) / facteur / 10000.0); }

// The statuses that end a stay. LireEnStock and NbSansNumeroPolice spell out the same three in
// their SQL, so a change here must be made there too. DETRUIT is not one of them: it blocks the
// record without closing the stay.
const QStringList StatutsFermes = {QStringLiteral("VENDU"), QStringLiteral("SORTI"), QStringLiteral("ANNULE")};

// --- Schema probes: one answer per attachment of the connection.

enum TxSonde { sdPolice, sdReservations, sdVentes, sdHorsParc, sdNombre };

// For each probe, the attachment it was answered under and the answer. An attachment of 0 means
// the probe has not been answered yet.
struct TxSondes {
    std::array<qint64, sdNombre> Connexion{};
    std::array<bool, sdNombre> Reponse{};
};

TxCacheConnexion<TxSondes> GSondes;

// Looks the column up in Firebird's system table, which lists the columns of views as well as
// those of tables. Names are compared exactly, so they are passed in upper case. A failure answers
// false without storing it, and the next call asks again.
bool Sonder(TxSonde sonde, const char* relation, const char* colonne)
{
    try {
        TxConnexion& c = Connexion();
        const std::shared_ptr<TxSondes> s = GSondes.De(c);
        const qint64 id = c.IdConnexion();
        // After a reconnection the id differs and the question is put again. The test against 0
        // matters: unanswered slots also hold 0, and would otherwise pass for a stored answer of
        // false.
        if (id != 0 && s->Connexion[sonde] == id)
            return s->Reponse[sonde];
        const bool r = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                       "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                        {QString::fromLatin1(relation), QString::fromLatin1(colonne)}, 0)
            == 1;
        s->Connexion[sonde] = id;
        s->Reponse[sonde] = r;
        return r;
    } catch (const std::exception&) {
        return false;
    }
}

QString Designation(const QString& marque, const QString& modele, const QString& version)
{
    QString d = Rogner(Rogner(marque) + u' ' + Rogner(modele) + u' ' + Rogner(version));
    // A missing model leaves two blanks between make and version. One pass only halves a longer
    // run, four blanks becoming two, hence the loop.
    while (d.contains(QStringLiteral("  ")))
        d.replace(QStringLiteral("  "), QStringLiteral(" "));
    return d;
}

QString MessageDoublonPolice(const QString& numero, const QString& detenteur)
{
    return Format(Traduire("Le n° %s du livre de police est déjà celui de %s : un numéro ne se donne jamais deux fois."),
                  {numero, detenteur});
}

// A numbered row is never deleted, whatever the caller checked.
QString SqlSupprimerSansNumero()
{
    // The condition is part of the DELETE itself: a row that received a number after the caller
    // read it is still kept. The statement then simply matches nothing.
    return QStringLiteral("DELETE FROM VOVN_VEHICULES WHERE ID_VOVN = ?")
        + (TxParcVO::AvecLivrePolice() ? QStringLiteral(" AND NUMERO_POLICE IS NULL") : QString());
}

} // namespace

// ---------------------------------------------------------------------------
// Record

bool TxVehiculeParc::EstNeuf() const { return Genre == QLatin1String("VN"); }
// A new vehicle is never on the margin scheme, even when TypeTva says MARGE. Amounts are therefore
// chosen by this test and not by TypeTva alone.
bool TxVehiculeParc::SurLaMarge() const { return TypeTva == QLatin1String("MARGE") && !EstNeuf(); }
bool TxVehiculeParc::Ferme() const { return StatutsFermes.contains(Statut); }
bool TxVehiculeParc::Reserve() const { return Statut == QLatin1String("RESERVE"); }
// Tells a reservation made by an order form from one set by hand. The first fixes the status and
// the reservation fields in Enregistrer; the second can be edited freely.
bool TxVehiculeParc::ParCommande() const { return Reserve() && IdPieceCommande > 0; }
// DETRUIT is added to the closed statuses here: a destroyed vehicle cannot be deleted, though its
// stay still counts as open for LireEnStock.
bool TxVehiculeParc::Bloque() const { return Statut == QLatin1String("DETRUIT") || Ferme(); }

// Whole days from entry to exit, or to the given day while there is no exit date, or to today
// without either. Entered on the 1st and looked at on the 11th gives 10; the day of entry gives 0,
// and so does an exit before the entry.
int32_t TxVehiculeParc::Jours(DateHeure jour) const
{
    if (DateEntree.Jours() <= 0)
        return 0;
    DateHeure fin = DateSortie;
    if (fin.Jours() <= 0)
        fin = jour.Jours() > 0 ? jour : DateHeure::Aujourdhui();
    const double n = std::floor(fin.Jours()) - std::floor(DateEntree.Jours());
    return n > 0 ? int32_t(n) : 0;
}

// Joins only the parts that are filled in. Trimming after each step removes the blank left in
// front when the nature is empty, and the comma before the authority appears only when something
// precedes it.
QString TxVehiculeParc::PieceIdentite() const
{
    QString r = Rogner(PieceNature);
    if (!Rogner(PieceNumero).isEmpty())
        r = Rogner(r + u' ' + Format(Traduire("n° %s"), {Rogner(PieceNumero)}));
    if (PieceDate.Jours() > 0)
        r = Rogner(r + u' ' + Format(Traduire("du %s"), {Jj(PieceDate)}));
    if (!Rogner(PieceAutorite).isEmpty()) {
        if (!r.isEmpty())
            r += QStringLiteral(", ");
        r += Rogner(PieceAutorite);
    }
    return r;
}

// Brings the record to one consistent form before it is checked or written. The order counts: the
// genre is settled first because EstNeuf reads it, then the tax type because SurLaMarge reads
// both, and only then the prices.
void TxVehiculeParc::Normaliser(double tauxMargeDefaut)
{
    if (Genre != QLatin1String("VN"))
        Genre = QStringLiteral("VO");
    if (EstNeuf() || TypeTva != QLatin1String("MARGE"))
        TypeTva = QStringLiteral("TVA");
    // On the margin scheme the prices with tax are the ones that count: they are copied over those
    // without tax, and both ordinary rates become 0. A margin rate of 0 or less takes the default.
    if (SurLaMarge()) {
        PrixAchatHT = PrixAchatTTC;
        TauxTvaAchat = 0;
        PrixVenteHT = PrixVenteTTC;
        TauxTvaVente = 0;
        if (TauxTvaMarge <= 0)
            TauxTvaMarge = tauxMargeDefaut;
        return;
    }
    if (TauxTvaAchat < 0)
        TauxTvaAchat = 0;
    if (TauxTvaVente < 0)
        TauxTvaVente = 0;
    // The purchase price with tax is recomputed from the one without: 1000.00 at 20 gives 1200.00,
    // whatever the field held before.
    PrixAchatTTC = Fois(PrixAchatHT, Facteur(TauxTvaAchat));
    // For the sale, the price without tax wins whenever it is not zero. Only a price with tax
    // entered alone is worked back: 0 and 12000.00 at 20 give 10000.00 without tax. When both are
    // zero they stay zero.
    if (!PrixVenteHT.EstNul() || PrixVenteTTC.EstNul())
        PrixVenteTTC = Fois(PrixVenteHT, Facteur(TauxTvaVente));
    else
        PrixVenteHT = Divise(PrixVenteTTC, Facteur(TauxTvaVente));
    TauxTvaMarge = 0;
}

// Margin scheme, bought 8000, asked 10400, rate 20, transfers 500: the difference of 2400 splits
// into a base of 2000 and a tax of 400. The cost price is 8500 and the planned margin 1500.
// Otherwise the margin is the sale price less the purchase price, both without tax.
TxChiffresVO TxVehiculeParc::Chiffres(Monnaie cessions) const
{
    TxChiffresVO c;
    c.Cessions = cessions;
    c.AvecPrixDeVente = !PrixVenteTTC.EstNul();
    if (SurLaMarge()) {
        c.BaseRevient = PrixAchatTTC;
        const Monnaie marge = PrixVenteTTC - PrixAchatTTC;
        // The tax is taken out of a gain only. Bought at 8000 and asked at 7000, the whole -1000
        // is the margin and the tax stays at zero.
        if (marge > Monnaie()) {
            c.BaseTvaMarge = Divise(marge, Facteur(TauxTvaMarge));
            c.TvaVente = marge - c.BaseTvaMarge;
        } else {
            c.BaseTvaMarge = marge;
        }
        c.MargeAvantCessions = c.BaseTvaMarge;
    } else {
        c.BaseRevient = PrixAchatHT;
        c.TvaVente = PrixVenteTTC - PrixVenteHT;
        c.MargeAvantCessions = PrixVenteHT - PrixAchatHT;
    }
    // Without a sale price the differences above would show the whole purchase as a loss, so they
    // are reset. The cost price is still worked out, as it does not depend on the sale.
    if (!c.AvecPrixDeVente) {
        c.BaseTvaMarge = Monnaie();
        c.TvaVente = Monnaie();
        c.MargeAvantCessions = Monnaie();
    }
    c.PrixRevient = c.BaseRevient + cessions;
    if (c.AvecPrixDeVente)
        c.MargePrevue = c.MargeAvantCessions - cessions;
    return c;
}

// ---------------------------------------------------------------------------
// Standalone operations

Monnaie ArrondirAuCentime(double valeur)
{
    // Rounds halves away from zero, the same way on both sides: 1.005 gives 1.01 and -1.005 gives
    // -1.01. The tiny addition is needed because 1.005 times 100 comes out just under 100.5 in
    // binary and would otherwise round down.
    const double c = valeur >= 0 ? std::floor(valeur * 100.0 + 0.5 + 0.0000001)
                                 : -std::floor(-valeur * 100.0 + 0.5 + 0.0000001);
    // Back to ten-thousandths: 101 cents become 10100 units. The final rounding absorbs what the
    // division leaves behind the decimal point.
    return Monnaie::DepuisUnites(int64_t(std::llround(c / 100.0 * 10000.0)));
}

// Tries the active code marked as default, then the active code with the highest rate above 0,
// then falls back on 20. Ordering by code settles the choice if several are marked. A chosen rate
// of 0 or less, or a failed reading, also gives 20, so a new record can be prepared in every case.
double TauxTvaParDefautVO()
{
    try {
        QString code = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE COALESCE(PAR_DEFAUT, FALSE) AND ACTIF ORDER BY CODE"), {},
            QString()));
        if (code.isEmpty())
            code = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF AND TAUX > 0 ORDER BY TAUX DESC, CODE"), {},
                QString()));
        if (code.isEmpty())
            return 20;
        auto q = Connexion().Requete(QStringLiteral("SELECT TAUX FROM TVA WHERE CODE = ?"));
        q->Lier(0, code);
        const double taux = q->Ouvrir() ? q->Champ(0).Double() : 20.0;
        return taux > 0 ? taux : 20.0;
    } catch (const std::exception&) {
        return 20;
    }
}

// Every code other than VN reads as used, in line with Normaliser, which turns such codes into VO.
QString LibelleGenreVO(const QString& code)
{
    return code == QLatin1String("VN") ? TraduireContexte(QStringLiteral("vovn"), QStringLiteral("Neuf"))
                                       : TraduireContexte(QStringLiteral("vovn"), QStringLiteral("Occasion"));
}

QString LibelleStatutVO(const QString& code)
{
    if (code == QLatin1String("VENTE"))
        return Traduire("En vente");
    if (code == QLatin1String("RESERVE"))
        return Traduire("Réservé");
    if (code == QLatin1String("VENDU"))
        return Traduire("Vendu");
    if (code == QLatin1String("DETRUIT"))
        return Traduire("Détruit");
    if (code == QLatin1String("SORTI"))
        return Traduire("Sorti du parc");
    if (code == QLatin1String("ANNULE"))
        return Traduire("Reprise annulée");
    // PREPARATION ends here, and so does a code this function does not know.
    return Traduire("En préparation");
}

QString LibelleTypeTvaVO(const QString& code)
{
    return code == QLatin1String("MARGE") ? Traduire("TVA sur la marge") : Traduire("TVA");
}

QString LibelleOrigineVO(const QString& code)
{
    return code == QLatin1String("REPRISE") ? TraduireContexte(QStringLiteral("vovn"), QStringLiteral("Reprise"))
                                            : TraduireContexte(QStringLiteral("vovn"), QStringLiteral("Achat"));
}

// Every status a row can be labelled with. SqlLibelleStatutVO builds its CASE from this list and
// has no ELSE, so a status left out here would show an empty label in the list.
QStringList StatutsVO()
{
    return {QStringLiteral("PREPARATION"), QStringLiteral("VENTE"), QStringLiteral("RESERVE"), QStringLiteral("VENDU"),
            QStringLiteral("DETRUIT"),     QStringLiteral("SORTI"), QStringLiteral("ANNULE")};
}

// The statuses offered for entry. VENDU is refused by Controler because the sale sets it, and
// SORTI is set by Sortir.
QStringList StatutsSaisissablesVO()
{
    return {QStringLiteral("PREPARATION"), QStringLiteral("VENTE"), QStringLiteral("RESERVE"), QStringLiteral("DETRUIT")};
}

// The labels are written into the SQL text already translated, so the text has to be built again
// after a change of language.
QString SqlLibelleStatutVO(const QString& expression)
{
    QString r = QStringLiteral("CASE ") + expression;
    for (const QString& s : StatutsVO())
        r += CaseLibelle(s, LibelleStatutVO(s));
    return r + QStringLiteral(" END");
}

QString SqlLibelleGenreVO(const QString& expression)
{
    return QStringLiteral("CASE ") + expression + CaseLibelle(QStringLiteral("VN"), LibelleGenreVO(QStringLiteral("VN")))
        + QStringLiteral(" ELSE CAST(") + Quoter(LibelleGenreVO(QStringLiteral("VO")))
        + QStringLiteral(" AS VARCHAR(40)) END");
}

// Accepts plain digits 0 to 9 only, at most 18 of them: the largest, eighteen nines, still fits a
// signed 64-bit number. The SQL patterns below use the same limit, so both sides agree on what
// counts as a number.
bool EstNumeroSimple(const QString& texte)
{
    if (texte.isEmpty() || texte.size() > 18)
        return false;
    for (QChar c : texte)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// SQL for the part of a police number after the counter's prefix. It expects the stays under alias
// P. Numbers of another series give NULL.
QString SqlChiffresPolice(const QString& prefixe)
{
    const QString p = Rogner(prefixe).toUpper();
    if (p.isEmpty())
        return QStringLiteral("P.NUMERO_POLICE");
    // With prefix "VO" it keeps rows starting with "VO-" and takes the text from position 4: two
    // letters, the dash, and SQL positions that begin at 1.
    return QStringLiteral("CASE WHEN P.NUMERO_POLICE STARTING WITH ") + Quoter(p + u'-')
        + QStringLiteral(" THEN SUBSTRING(P.NUMERO_POLICE FROM ") + QString::number(p.size() + 2)
        + QStringLiteral(") END");
}

// The highest value already in the police book for this prefix, 0 when there is none. The pattern
// is tested before the cast, so a number such as "VO-12B" gives NULL, which MAX ignores, instead
// of failing the whole query.
qint64 PlusHautNumeroPolice(const QString& prefixe)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT MAX(CASE WHEN N.CHIFFRES SIMILAR TO '[[:DIGIT:]]{1,18}' THEN CAST(N.CHIFFRES AS BIGINT) END) "
                       " FROM (SELECT ")
        + SqlChiffresPolice(prefixe)
        + QStringLiteral(" AS CHIFFRES FROM VOVN_VEHICULES P WHERE P.NUMERO_POLICE IS NOT NULL) N"));
    if (!q->Ouvrir())
        return 0;
    return q->Champ(0).Entier64(0);
}

// Empty where the column does not exist, so a caller must not put an AND in front without looking.
// A NULL flag counts as not set. The alias is required, since a dot always follows it.
QString ConditionHorsParcClient(const QString& alias)
{
    if (!TxParcVO::AvecHorsParcClient())
        return {};
    return QStringLiteral("COALESCE(") + alias + QStringLiteral(".HORS_PARC_CLIENT, FALSE) = FALSE");
}

void InstallerFiltreParcVO()
{
    // Installed as a function and not as a finished text: its answer depends on the dossier
    // connected at the moment it is called.
    FiltreParcClient = ConditionHorsParcClient;
    // The document save writes a sales document's vehicles, readings and
    // planned work through these.
    TxAppuisEnregistrementVehicules a;
    a.ControlerVehicules = &ControlerVehiculesDocument;
    a.ControlerTravaux = &ControlerTravauxDocument;
    a.EcrireVehicules = &EnregistrerVehiculesDocument;
    a.ReleverCompteurs = &ReporterReleves;
    a.VehiculesDuDocument = &VehiculesDuDocument;
    a.EcrireTravaux = &EnregistrerTravauxDocument;
    TxPiecesVente::DefinirAppuisEnregistrementVehicules(a);
    TxPiecesVente::DefinirLecturesVehicules({&VehiculesDuDocument, &TravauxDuDocument});
    // A new version of a quote takes its vehicles and planned work along.
    TxPiecesVente::DefinirAppuisCopieVehicules({&CopierVehiculesDocument, &CopierTravauxDocument});
    // A grouped batch target carries each member's vehicles and work once.
    TxPiecesVente::DefinirAppuisFusionTransfert({&FusionnerVehicules, &FusionnerTravaux});
}

// ---------------------------------------------------------------------------
// Probes

bool TxParcVO::AvecLivrePolice() { return Sonder(sdPolice, "V_VOVN_PARC", "NUMERO_POLICE"); }
// One column stands for its whole group: where the view has it, Ecrire also writes the order, the
// planned delivery and the energy label. The columns of a group have to arrive in a database
// together.
bool TxParcVO::AvecReservations() { return Sonder(sdReservations, "V_VOVN_PARC", "RESERVE_POUR"); }
// Stands likewise for the sale columns, COMPTE_VENTE included, which Ecrire and SqlListe then use.
bool TxParcVO::AvecVentes() { return Sonder(sdVentes, "V_VOVN_PARC", "NUMERO_VENTE"); }
bool TxParcVO::AvecHorsParcClient() { return Sonder(sdHorsParc, "VEHICULES", "HORS_PARC_CLIENT"); }

// ---------------------------------------------------------------------------
// Reading

TxVehiculeParc TxParcVO::DeRequete(const TxRequete& q)
{
    // Builds a record from a row read with all its columns, by name. The optional groups are
    // recognised from the row itself, not from the probes, and fields without a column keep their
    // defaults.
    TxVehiculeParc r;
    auto e = [&](const char* c) { return q.Champ(QString::fromLatin1(c)).Entier(); };
    auto e64 = [&](const char* c) { return q.Champ(QString::fromLatin1(c)).Entier64(); };
    auto t = [&](const char* c) { return Texte(q, QString::fromLatin1(c)); };
    auto d = [&](const char* c) { return Jour(q, QString::fromLatin1(c)); };
    auto m = [&](const char* c) { return q.Champ(QString::fromLatin1(c)).Devise(); };
    auto x = [&](const char* c) { return q.Champ(QString::fromLatin1(c)).Double(); };
    r.Id = e("ID_VOVN");
    r.IdVehicule = e("ID_VEHICULE");
    r.Genre = t("GENRE");
    r.Statut = t("STATUT");
    r.DateEntree = d("DATE_ENTREE");
    r.DateSortie = d("DATE_SORTIE");
    r.TypeTva = t("TYPE_TVA");
    r.FactureAchat = q.Champ(QStringLiteral("FACTURE_ACHAT")).Booleen();
    r.IdVendeur = e("ID_TIERS_VENDEUR");
    r.Vendeur = t("VENDEUR");
    r.VendeurAdresse = t("VENDEUR_ADRESSE");
    r.DateAchat = d("DATE_ACHAT");
    r.KmAchat = e("KM_ACHAT");
    r.Origine = t("ORIGINE");
    r.PrixAchatHT = m("PRIX_ACHAT_HT");
    r.TauxTvaAchat = x("TAUX_TVA_ACHAT");
    r.PrixAchatTTC = m("PRIX_ACHAT_TTC");
    r.PrixVenteHT = m("PRIX_VENTE_HT");
    r.TauxTvaVente = x("TAUX_TVA_VENTE");
    r.PrixVenteTTC = m("PRIX_VENTE_TTC");
    r.TauxTvaMarge = x("TAUX_TVA_MARGE");
    r.VersionLigne = e("VERSION_LIGNE");
    // CESSIONS_DEPUIS marks the sale group. COMPTE_VENTE is tested on its own inside it, so a row
    // may have the group without that column.
    if (q.AChamp(QStringLiteral("CESSIONS_DEPUIS"))) {
        r.IdAcheteur = e("ID_TIERS_ACHETEUR");
        r.Acheteur = t("ACHETEUR");
        r.AcheteurAdresse = t("ACHETEUR_ADRESSE");
        r.DateVente = d("DATE_VENTE");
        r.KmVente = e("KM_VENTE");
        r.IdPieceVente = e64("ID_PIECE_VENTE");
        r.NumeroVente = t("NUMERO_VENTE");
        r.StatutAvantVente = t("STATUT_AVANT_VENTE");
        r.PrixDemandeHT = m("PRIX_DEMANDE_HT");
        r.PrixDemandeTTC = m("PRIX_DEMANDE_TTC");
        r.IdPieceReprise = e64("ID_PIECE_REPRISE");
        r.NumeroReprise = t("NUMERO_REPRISE");
        r.CessionsDepuis = d("CESSIONS_DEPUIS");
        if (q.AChamp(QStringLiteral("COMPTE_VENTE")))
            r.CompteVente = t("COMPTE_VENTE");
    }
    if (q.AChamp(QStringLiteral("NUMERO_POLICE"))) {
        r.NumeroPolice = t("NUMERO_POLICE");
        r.PieceNature = t("VENDEUR_PIECE_NATURE");
        r.PieceNumero = t("VENDEUR_PIECE_NUMERO");
        r.PieceDate = d("VENDEUR_PIECE_DATE");
        r.PieceAutorite = t("VENDEUR_PIECE_AUTORITE");
        r.ReglementAchat = t("REGLEMENT_ACHAT");
    }
    if (q.AChamp(QStringLiteral("ID_PIECE_COMMANDE"))) {
        r.IdReserve = e("ID_TIERS_RESERVE");
        r.ReservePour = t("RESERVE_POUR");
        r.DateReservation = d("DATE_RESERVATION");
        r.IdPieceCommande = e64("ID_PIECE_COMMANDE");
        r.NumeroCommande = t("NUMERO_COMMANDE");
        r.LivraisonPrevue = d("LIVRAISON_PREVUE");
        r.StatutAvantReservation = t("STATUT_AVANT_RESERVATION");
        r.EtiquetteEnergie = t("ETIQUETTE_ENERGIE");
    }
    return r;
}

// A missing row gives a record with Id 0, not an exception. Callers have to test Id before using
// the rest.
TxVehiculeParc TxParcVO::Lire(int32_t id)
{
    if (id <= 0)
        return {};
    auto q = Connexion().Requete(QStringLiteral("SELECT * FROM VOVN_VEHICULES WHERE ID_VOVN = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    return q->Ouvrir() ? DeRequete(*q) : TxVehiculeParc();
}

TxVehiculeParc TxParcVO::LireEnStock(int32_t idVehicule)
{
    if (idVehicule <= 0)
        return {};
    // The stay that is still open, if the vehicle has one. A destroyed vehicle is found too, which
    // keeps Basculer from opening a second stay for it.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT * FROM VOVN_VEHICULES WHERE ID_VEHICULE = :V AND STATUT NOT IN ('VENDU', 'SORTI', 'ANNULE')"));
    q->Lier(QStringLiteral("V"), idVehicule);
    return q->Ouvrir() ? DeRequete(*q) : TxVehiculeParc();
}

QVector<TxVehiculeParc> TxParcVO::HistoriqueVehicule(int32_t idVehicule)
{
    QVector<TxVehiculeParc> r;
    if (idVehicule <= 0)
        return r;
    // Latest entry first; the id settles the order of two stays that began on the same day.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT * FROM VOVN_VEHICULES WHERE ID_VEHICULE = :V ORDER BY DATE_ENTREE DESC, ID_VOVN DESC"));
    q->Lier(QStringLiteral("V"), idVehicule);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(DeRequete(*q));
    return r;
}

// The defaults differ by genre: a new vehicle is taxed normally and expects a supplier's invoice,
// a used one is on the margin scheme. Any code other than VN is treated as used. Nothing is
// written yet.
TxVehiculeParc TxParcVO::Nouveau(const QString& genre)
{
    TxVehiculeParc r;
    r.Genre = genre == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO");
    r.Statut = QStringLiteral("PREPARATION");
    r.DateEntree = DateHeure::Aujourdhui();
    r.Origine = QStringLiteral("ACHAT");
    r.CompteVente = CompteVenteParDefaut(r.Genre);
    if (r.EstNeuf()) {
        r.TypeTva = QStringLiteral("TVA");
        r.FactureAchat = true;
        r.TauxTvaAchat = r.TauxTvaVente = TauxTvaParDefautVO();
    } else {
        r.TypeTva = QStringLiteral("MARGE");
        r.TauxTvaMarge = TauxTvaParDefautVO();
    }
    return r;
}

// ---------------------------------------------------------------------------
// Saving

int32_t TxParcVO::Enregistrer(TxVehicule& vehicule, TxVehiculeParc& parc)
{
    // Works on copies: the caller's two records change only at the end, once everything is stored.
    // s holds the stored row, and its Id of 0 marks a new stay.
    TxVehicule v = vehicule;
    TxVehiculeParc r = parc;
    TxVehiculeParc s;
    if (r.Id > 0) {
        s = Lire(r.Id);
        if (s.Id <= 0)
            throw EZov(Traduire("Ce véhicule n'est plus dans le parc VO/VN."));
    }
    if (r.Origine != QLatin1String("REPRISE"))
        r.Origine = QStringLiteral("ACHAT");
    r.DateEntree = r.DateEntree.Jours() <= 0 ? DateHeure::Aujourdhui() : Jour(r.DateEntree);
    r.DateAchat = Jour(r.DateAchat);
    // Done before Controler, so the checks see the derived prices and a settled genre and tax
    // type.
    r.Normaliser(TauxTvaParDefautVO());
    const bool police = AvecLivrePolice();
    // Without a police book in the dossier a typed number is dropped here, so none of the later
    // steps acts on it.
    r.NumeroPolice = police ? NormaliserNumeroPolice(r.NumeroPolice) : QString();
    r.PieceDate = Jour(r.PieceDate);
    if (AvecReservations()) {
        // Only the first letter is kept: "b" and "Bonus" both become "B". A blank label is
        // accepted.
        r.EtiquetteEnergie = Rogner(r.EtiquetteEnergie).toUpper().left(1);
        if (!r.EtiquetteEnergie.isEmpty() && !QStringLiteral("ABCDEFG").contains(r.EtiquetteEnergie))
            throw EZov(Traduire("L'étiquette énergie va de A à G."));
        // While an order holds the vehicle, its reservation belongs to that order. The fields are
        // copied back from the stored row, so whatever the caller changed in them is lost, and a
        // change of status is refused.
        if (s.Id > 0 && s.ParCommande()) {
            if (r.Statut != QLatin1String("RESERVE"))
                throw EZov(Format(Traduire("Ce véhicule est réservé pour %s par le bon de commande %s : son statut ne se "
                                           "change pas ici. Supprimez ce bon de commande, ou retirez-en le véhicule."),
                                  {s.ReservePour, s.NumeroCommande}));
            r.IdReserve = s.IdReserve;
            r.ReservePour = s.ReservePour;
            r.DateReservation = s.DateReservation;
            r.IdPieceCommande = s.IdPieceCommande;
            r.NumeroCommande = s.NumeroCommande;
            r.LivraisonPrevue = s.LivraisonPrevue;
            r.StatutAvantReservation = s.StatutAvantReservation;
        } else {
            // Without an order the order fields are emptied, so a save from here cannot produce a
            // reservation that looks as if an order had made it.
            r.IdPieceCommande = 0;
            r.NumeroCommande.clear();
            r.LivraisonPrevue = DateHeure();
            r.StatutAvantReservation.clear();
            if (r.Statut != QLatin1String("RESERVE")) {
                r.IdReserve = 0;
                r.ReservePour.clear();
                r.DateReservation = DateHeure();
            } else {
                // The name follows the chosen third party. If that third party is gone, the id is
                // dropped but the name already in the record stays, which leaves a reservation by
                // name only.
                if (r.IdReserve > 0) {
                    QString nom, adresse;
                    bool fournisseur = false;
                    if (IdentiteTiers(r.IdReserve, nom, adresse, fournisseur))
                        r.ReservePour = nom;
                    else
                        r.IdReserve = 0;
                }
                r.ReservePour = Rogner(r.ReservePour).left(80);
                // A vehicle that was already reserved keeps its date; a new reservation takes
                // today's. Saving again a week later therefore does not move it.
                r.DateReservation = s.Id > 0 && s.Reserve() && s.DateReservation.Jours() > 0 ? s.DateReservation
                                                                                              : DateHeure::Aujourdhui();
            }
        }
    }
    Controler(r, s);
    // The stay keeps its own copy of the seller's name and address, refreshed at each save.
    // Controler has just refused an id that no longer exists, so the lookup normally succeeds.
    if (r.IdVendeur > 0) {
        QString nom, adresse;
        bool fournisseur = false;
        if (IdentiteTiers(r.IdVendeur, nom, adresse, fournisseur)) {
            r.Vendeur = nom.left(80);
            r.VendeurAdresse = adresse;
        }
    }
    // Among the statuses a save accepts, only DETRUIT has an exit date: the given one, or today's.
    // Leaving that status clears the date, so Jours counts on to the current day again.
    if (r.Statut != QLatin1String("DETRUIT"))
        r.DateSortie = DateHeure();
    else if (r.DateSortie.Jours() <= 0)
        r.DateSortie = DateHeure::Aujourdhui();
    // A vehicle in the stock belongs to the garage, so any client is taken off it. Its purchase
    // fields follow the stay.
    v.IdClient = 0;
    v.CodeClient.clear();
    v.NomClient.clear();
    v.DateAchat = r.DateAchat;
    // The purchase price with tax on the margin scheme, without tax otherwise. Transfers do not
    // enter into this figure, hence the zero amount passed.
    v.PrixAchat = r.Chiffres(Monnaie()).BaseRevient;
    v.AcheteA = Rogner(r.Vendeur).left(80);
    // A new stay enters the stock: its row carries the save's key.
    if (r.Id > 0)
        r.CleEnregistrement.clear();
    else if (r.CleEnregistrement.isEmpty())
        r.CleEnregistrement = NouvelleCleEnregistrement();
    try {
        EnregistrerAvecCle(Connexion(), {QStringLiteral("VOVN_VEHICULES"), QStringLiteral("ID_VOVN"), r.CleEnregistrement}, [&] {
            // The steps depend on each other: the vehicle comes first because a new one gets its
            // id there, the transfers are summed for that id, and the police number is settled
            // before the row that holds it is written.
            Connexion().DansTransaction([&] {
                const TxDroitEnVigueur droit(QStringLiteral("VOVN.PARC"), r.Id > 0 ? dModifier : dCreer);
                r.IdVehicule = TxVehicules::Enregistrer(v);
                const Monnaie cessions = Cessions(r);
                NumeroterPolice(r);
                Ecrire(r, cessions);
            });
        });
    } catch (const std::exception& e) {
        QString contrainte;
        // Two workstations can both find a number free before either has stored it. The unique
        // constraint then decides, and the loser gets the same message as from the check in
        // Controler. Other failures go on unchanged.
        if (police && !Rogner(r.NumeroPolice).isEmpty() && EstCleUnique(e, &contrainte)
            && contrainte.compare(ClePolice, Qt::CaseInsensitive) == 0) {
            QString detenteur;
            // This lookup only serves the message. If it fails as well, a question mark stands in
            // for the holder, so the real cause is not replaced by a second error.
            try {
                detenteur = PoliceDejaDonnee(r.NumeroPolice, r.Id);
            } catch (const std::exception&) {
                detenteur.clear();
            }
            throw EchecExplique(EZov(MessageDoublonPolice(r.NumeroPolice, detenteur.isEmpty() ? QStringLiteral("?") : detenteur)));
        }
        throw;
    }
    // Both records are read again, so the caller holds what was stored, with the row versions the
    // next save needs. Ecrire has put the new id into r.
    vehicule = TxVehicules::Lire(r.IdVehicule);
    parc = Lire(r.Id);
    return r.Id;
}

// Checks r, the record to save, against s, the stored one, whose Id is 0 for a new stay. It stops
// at the first broken rule, so the order decides which message the user sees. It changes nothing,
// and must run after Normaliser.
void TxParcVO::Controler(const TxVehiculeParc& r, const TxVehiculeParc& s)
{
    const bool stocke = s.Id > 0;
    if (r.Genre != QLatin1String("VO") && r.Genre != QLatin1String("VN"))
        throw EZov(Traduire("Indiquez si le véhicule est d'occasion ou neuf."));
    if (stocke && (s.Statut == QLatin1String("SORTI") || s.Statut == QLatin1String("ANNULE")))
        throw EZov(Traduire("Ce véhicule est sorti du parc VO/VN : sa fiche du parc ne se modifie plus."));
    // VENDU is listed although it is refused further down: that way it gets its own message. SORTI
    // and ANNULE are not listed, so a save cannot set them.
    static const QStringList valides = {QStringLiteral("PREPARATION"), QStringLiteral("VENTE"), QStringLiteral("RESERVE"),
                                        QStringLiteral("VENDU"), QStringLiteral("DETRUIT")};
    if (!valides.contains(r.Statut))
        throw EZov(Traduire("Indiquez le statut du véhicule dans le parc."));
    // Refused only if the status stays DETRUIT. Going from DETRUIT to VENTE passes, and the other
    // changes of that same save pass with it.
    if (stocke && s.Statut == QLatin1String("DETRUIT") && r.Statut == QLatin1String("DETRUIT"))
        throw EZov(Traduire("Ce véhicule est détruit : sa fiche est bloquée. Pour la corriger, changez d'abord son statut."));
    if (stocke && s.Statut == QLatin1String("VENDU"))
        throw EZov(Traduire("Ce véhicule est vendu : sa fiche du parc ne se modifie plus."));
    if (r.Statut == QLatin1String("VENDU"))
        throw EZov(Traduire("Le statut « Vendu » est posé par la vente du véhicule."));
    if (r.DateEntree.Jours() <= 0)
        throw EZov(Traduire("Indiquez la date d'entrée du véhicule dans le parc."));
    // Only a new or changed number is looked up; a stay that keeps its own number costs no query.
    if (!r.NumeroPolice.isEmpty() && r.NumeroPolice != s.NumeroPolice && AvecLivrePolice()) {
        const QString autre = PoliceDejaDonnee(r.NumeroPolice, r.Id);
        if (!autre.isEmpty())
            throw EZov(MessageDoublonPolice(r.NumeroPolice, autre));
    }
    if (r.PrixAchatHT < Monnaie() || r.PrixAchatTTC < Monnaie() || r.PrixVenteHT < Monnaie()
        || r.PrixVenteTTC < Monnaie())
        throw EZov(Traduire("Un prix ne peut pas être négatif."));
    // The invoice box and the kind of seller have to agree both ways: a ticked box needs a
    // supplier, and a supplier needs the box ticked. A client, or no seller id at all, goes with
    // the box left empty.
    if (r.FactureAchat && r.IdVendeur <= 0)
        throw EZov(Traduire("« Facture d'achat » est cochée : choisissez le fournisseur."));
    if (r.IdVendeur > 0) {
        QString nom, adresse;
        bool fournisseur = false;
        if (!IdentiteTiers(r.IdVendeur, nom, adresse, fournisseur))
            throw EZov(Traduire("Le vendeur n'est plus au fichier."));
        if (r.FactureAchat && !fournisseur)
            throw EZov(Traduire("« Facture d'achat » est cochée : le vendeur doit être un fournisseur."));
        if (fournisseur && !r.FactureAchat)
            throw EZov(Traduire("Le vendeur est un fournisseur : cochez « Facture d'achat », ou choisissez un client."));
    }
}

// Inserts or updates the stay and leaves its id in r. It expects a normalised record with
// IdVehicule set, and a transaction opened by the caller. The derived amounts are stored with the
// prices they come from.
void TxParcVO::Ecrire(TxVehiculeParc& r, Monnaie cessions)
{
    const TxChiffresVO f = r.Chiffres(cessions);
    // One list of columns and values serves both the INSERT and the UPDATE, so the two cannot
    // drift apart. Each column name is also the name of its parameter.
    QVector<std::pair<QString, QVariant>> colonnes = {
        {QStringLiteral("ID_VEHICULE"), r.IdVehicule},
        {QStringLiteral("GENRE"), r.Genre},
        {QStringLiteral("STATUT"), r.Statut},
        {QStringLiteral("DATE_ENTREE"), DateOuNull(r.DateEntree)},
        {QStringLiteral("DATE_SORTIE"), DateOuNull(r.DateSortie)},
        {QStringLiteral("TYPE_TVA"), r.TypeTva},
        {QStringLiteral("FACTURE_ACHAT"), r.FactureAchat},
        {QStringLiteral("ID_TIERS_VENDEUR"), EntierOuNull(r.IdVendeur)},
        {QStringLiteral("VENDEUR"), Coupe(r.Vendeur, 80)},
        {QStringLiteral("VENDEUR_ADRESSE"), Coupe(r.VendeurAdresse, 250)},
        {QStringLiteral("DATE_ACHAT"), DateOuNull(r.DateAchat)},
        {QStringLiteral("KM_ACHAT"), EntierOuNull(r.KmAchat)},
        {QStringLiteral("ORIGINE"), r.Origine},
        {QStringLiteral("PRIX_ACHAT_HT"), Montant(r.PrixAchatHT)},
        {QStringLiteral("TAUX_TVA_ACHAT"), r.TauxTvaAchat},
        {QStringLiteral("PRIX_ACHAT_TTC"), Montant(r.PrixAchatTTC)},
        {QStringLiteral("PRIX_VENTE_HT"), Montant(r.PrixVenteHT)},
        {QStringLiteral("TAUX_TVA_VENTE"), r.TauxTvaVente},
        {QStringLiteral("PRIX_VENTE_TTC"), Montant(r.PrixVenteTTC)},
        {QStringLiteral("TAUX_TVA_MARGE"), r.TauxTvaMarge},
        {QStringLiteral("BASE_REVIENT"), Montant(f.BaseRevient)},
        {QStringLiteral("TVA_VENTE"), Montant(f.TvaVente)},
        {QStringLiteral("MARGE_AVANT_CESSIONS"), Montant(f.MargeAvantCessions)},
    };
    // The optional groups are added only where the database has them: naming a missing column
    // would make the whole statement fail.
    if (AvecLivrePolice()) {
        colonnes.push_back({QStringLiteral("NUMERO_POLICE"), Coupe(r.NumeroPolice, 20)});
        colonnes.push_back({QStringLiteral("VENDEUR_PIECE_NATURE"), Coupe(r.PieceNature, 40)});
        colonnes.push_back({QStringLiteral("VENDEUR_PIECE_NUMERO"), Coupe(r.PieceNumero, 40)});
        colonnes.push_back({QStringLiteral("VENDEUR_PIECE_DATE"), DateOuNull(r.PieceDate)});
        colonnes.push_back({QStringLiteral("VENDEUR_PIECE_AUTORITE"), Coupe(r.PieceAutorite, 60)});
        colonnes.push_back({QStringLiteral("REGLEMENT_ACHAT"), Coupe(r.ReglementAchat, 60)});
    }
    // The key goes into a new row only; an update leaves the stored key as it is. Basculer may
    // pass an empty one, and then the column is not named.
    if (r.Id <= 0 && !r.CleEnregistrement.isEmpty())
        colonnes.push_back({QStringLiteral("CLE_ENREGISTREMENT"), r.CleEnregistrement});
    if (AvecReservations()) {
        colonnes.push_back({QStringLiteral("ID_TIERS_RESERVE"), EntierOuNull(r.IdReserve)});
        colonnes.push_back({QStringLiteral("RESERVE_POUR"), Coupe(r.ReservePour, 80)});
        colonnes.push_back({QStringLiteral("DATE_RESERVATION"), DateOuNull(r.DateReservation)});
        colonnes.push_back({QStringLiteral("ID_PIECE_COMMANDE"), Id64OuNull(r.IdPieceCommande)});
        colonnes.push_back({QStringLiteral("NUMERO_COMMANDE"), Coupe(r.NumeroCommande, 30)});
        colonnes.push_back({QStringLiteral("LIVRAISON_PREVUE"), DateOuNull(r.LivraisonPrevue)});
        colonnes.push_back({QStringLiteral("STATUT_AVANT_RESERVATION"), TexteOuNull(r.StatutAvantReservation)});
        colonnes.push_back({QStringLiteral("ETIQUETTE_ENERGIE"), Coupe(r.EtiquetteEnergie, 1)});
    }
    QStringList noms, parametres, affectations;
    // For GENRE this gives the name GENRE, the parameter :GENRE and the assignment GENRE = :GENRE.
    for (const auto& [nom, valeur] : colonnes) {
        noms << nom;
        parametres << u':' + nom;
        affectations << nom + QStringLiteral(" = :") + nom;
    }
    std::unique_ptr<TxRequete> q;
    if (r.Id > 0) {
        q = Connexion().Requete(QStringLiteral("UPDATE VOVN_VEHICULES SET ") + affectations.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE ID_VOVN = :ID AND VERSION_LIGNE = :VER RETURNING ID_VOVN"));
        q->Lier(QStringLiteral("ID"), r.Id);
        // Binds the version the record was read with. If the row has since moved on to another
        // version, the UPDATE matches nothing and the count below reveals it.
        q->Lier(QStringLiteral("VER"), r.VersionLigne);
    } else {
        q = Connexion().Requete(QStringLiteral("INSERT INTO VOVN_VEHICULES (") + noms.join(QStringLiteral(", "))
                                + QStringLiteral(") VALUES (") + parametres.join(QStringLiteral(", "))
                                + QStringLiteral(") RETURNING ID_VOVN"));
    }
    for (const auto& [nom, valeur] : colonnes)
        q->Lier(nom, valeur);
    // Shared by the two ways a conflict shows: a lock still held by another transaction, and a row
    // whose version no longer matches.
    const auto conflit = [] {
        return EchecExplique(EZov(Traduire("Ce véhicule du parc a été modifié par un autre poste depuis son ouverture. "
                                           "Rechargez-le avant d'enregistrer.")));
    };
    int n = 0;
    try {
        n = q->Executer();
    } catch (const std::exception& e) {
        // A change another workstation has not committed yet is the same conflict.
        if (EstConflitVerrou(e))
            throw conflit();
        throw;
    }
    // Counted, not read: an update that matches nothing still returns a row of NULLs.
    if (n != 1)
        throw conflit();
    // The new id after an insert, the same id after an update.
    r.Id = q->Champ(0).Entier();
    q.reset();
    // The sales account is written apart, and only if it differs, so an unchanged account causes
    // no second update of the row. Blank and NULL count as equal here, and a blank is stored as
    // NULL. The casts give the untyped parameters a type and length.
    if (AvecVentes()) {
        const QString compte = Rogner(r.CompteVente).left(20);
        Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET COMPTE_VENTE = NULLIF(CAST(? AS VARCHAR(20)), '') "
                                            "WHERE ID_VOVN = ? AND COALESCE(COMPTE_VENTE, '') <> CAST(? AS VARCHAR(20))"),
                             {compte, r.Id, compte});
    }
}

// Sums the net amounts before tax of the numbered internal transfers on this vehicle that fall
// within this stay. The stay is bounded by dates, since the transfer documents refer to the
// vehicle and not to the stay.
Monnaie TxParcVO::Cessions(const TxVehiculeParc& r)
{
    if (r.IdVehicule <= 0)
        return Monnaie();
    // A stored starting date is taken as it is; only without one is it worked out from earlier
    // sales.
    DateHeure depuis = r.CessionsDepuis;
    if (depuis.Jours() <= 0) {
        // The transfers of an earlier stay ended with its sale. A stored
        // record looks only at the sales before its own entry.
        QString sql = QStringLiteral("SELECT MAX(DATE_SORTIE) FROM VOVN_VEHICULES WHERE ID_VEHICULE = :V AND STATUT = ")
            + Quoter(QStringLiteral("VENDU"));
        // A new stay begins after the latest sale of the vehicle. A stored one ignores itself and
        // sales after its entry: sold in March, back in June and sold again in September, the June
        // stay starts from March and not from September.
        if (r.Id > 0)
            sql += QStringLiteral(" AND ID_VOVN <> :ID AND DATE_SORTIE <= :ENTREE");
        auto q = Connexion().Requete(sql);
        q->Lier(QStringLiteral("V"), r.IdVehicule);
        if (r.Id > 0) {
            q->Lier(QStringLiteral("ID"), r.Id);
            q->Lier(QStringLiteral("ENTREE"), DateOuNull(r.DateEntree));
        }
        if (q->Ouvrir())
            depuis = q->Champ(0).Date().SansHeure();
    }
    // Documents without a number are left out, and a vehicle without transfers gives 0 instead of
    // NULL.
    QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(PV.TOTAL_HT_NET), 0) FROM PIECES_VENTE_VEHICULES PVV "
        "JOIN PIECES_VENTE PV ON PV.ID_PIECE = PVV.ID_PIECE WHERE PVV.ID_VEHICULE = :V AND PV.TYPE_PIECE = 'CESINT' "
        "AND COALESCE(PV.NUMERO, '') <> ''");
    // The upper limit applies to a closed stay only. The start is exclusive and the end inclusive,
    // so a transfer dated on the day of a sale counts for the stay that ended that day and not for
    // the next one as well.
    const bool jusqua = r.Ferme() && r.DateSortie.Jours() > 0;
    if (depuis.Jours() > 0)
        sql += QStringLiteral(" AND PV.DATE_PIECE > :DEPUIS");
    if (jusqua)
        sql += QStringLiteral(" AND PV.DATE_PIECE <= :JUSQUA");
    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("V"), r.IdVehicule);
    // A parameter is bound under the same condition that put it into the text; the two tests have
    // to stay alike.
    if (depuis.Jours() > 0)
        q->Lier(QStringLiteral("DEPUIS"), DateOuNull(depuis));
    if (jusqua)
        q->Lier(QStringLiteral("JUSQUA"), DateOuNull(r.DateSortie));
    return q->Ouvrir() ? q->Champ(0).Devise() : Monnaie();
}

// ---------------------------------------------------------------------------
// Lookups

bool TxParcVO::IdentiteTiers(int32_t id, QString& nom, QString& adresse, bool& fournisseur)
{
    // Cleared first, so a caller that gets false never keeps values from an earlier lookup.
    nom.clear();
    adresse.clear();
    fournisseur = false;
    if (id <= 0)
        return false;
    // The outer join keeps a third party that has no main billing address: it is still found, with
    // its code standing in for the name and an empty address.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.TYPE_TIERS, T.CODE, A.NOM, A.ADRESSE, A.CODE_POSTAL, A.VILLE FROM TIERS T "
        "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE T.ID_TIERS = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    if (!q->Ouvrir())
        return false;
    fournisseur = Texte(*q, QStringLiteral("TYPE_TIERS")).compare(QLatin1String("FOURNISSEUR"), Qt::CaseInsensitive) == 0;
    nom = Texte(*q, QStringLiteral("NOM"));
    if (nom.isEmpty())
        nom = Texte(*q, QStringLiteral("CODE"));
    QString rue = q->Champ(QStringLiteral("ADRESSE")).Texte();
    // Puts the street on one line. The pair must be replaced before the single characters,
    // otherwise "A\r\nB" would become "A, , B" instead of "A, B".
    rue.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    rue.replace(u'\n', QStringLiteral(", "));
    rue.replace(u'\r', QStringLiteral(", "));
    rue = Rogner(rue);
    const QString ville =
        Rogner(q->Champ(QStringLiteral("CODE_POSTAL")).Texte() + u' ' + q->Champ(QStringLiteral("VILLE")).Texte());
    if (!rue.isEmpty() && !ville.isEmpty())
        adresse = rue + QStringLiteral(", ") + ville;
    else
        adresse = rue.isEmpty() ? ville : rue;
    adresse = adresse.left(250);
    return true;
}

QString TxParcVO::CompteVenteParDefaut(const QString& genre)
{
    // The account is only a suggestion for a new record, so a preference that cannot be read gives
    // an empty one instead of stopping the entry.
    try {
        return Rogner(TxPreferences::Lire(genre == QLatin1String("VN") ? QStringLiteral("VOVN.COMPTE_VN")
                                                                        : QStringLiteral("VOVN.COMPTE_VO"),
                                          QString()));
    } catch (const std::exception&) {
        return {};
    }
}

// The label from the vehicle's most recent stay that has one, so a vehicle coming back does not
// need it typed again. Stays without a label are passed over.
QString TxParcVO::DerniereEtiquetteEnergie(int32_t idVehicule)
{
    if (idVehicule <= 0 || !AvecReservations())
        return {};
    try {
        return Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 ETIQUETTE_ENERGIE FROM VOVN_VEHICULES WHERE ID_VEHICULE = ? "
                           "AND ETIQUETTE_ENERGIE IS NOT NULL ORDER BY ID_VOVN DESC"),
            {idVehicule}, QString()));
    } catch (const std::exception&) {
        return {};
    }
}

QStringList TxParcVO::LibellesReglement()
{
    QStringList r;
    try {
        auto q = Connexion().Requete(QStringLiteral("SELECT LIBELLE FROM MOYENS_PAIEMENT WHERE ACTIF ORDER BY ORDRE, LIBELLE"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const QString t = Rogner(q->Champ(0).Texte());
            if (!t.isEmpty())
                r << t;
        }
    } catch (const std::exception&) {
        // A failure halfway drops the labels read so far: the caller gets the whole list or an
        // empty one.
        r.clear();
    }
    return r;
}

// Empty unless the vehicle is reserved. A reservation without a name falls back on the plain
// status label, and the number and date of the order are added only if an order made it.
QString TxParcVO::TexteReservation(const TxVehiculeParc& r)
{
    if (!r.Reserve())
        return {};
    const QString pour = Rogner(r.ReservePour);
    QString t = pour.isEmpty() ? LibelleStatutVO(QStringLiteral("RESERVE")) : Format(Traduire("Réservé pour %s"), {pour});
    if (r.ParCommande())
        t += QStringLiteral(" · ") + Format(Traduire("bon de commande %s du %s"), {r.NumeroCommande, Jj(r.DateReservation)});
    return t;
}

// An empty text means that the sale to this client may go on; otherwise it is the reason to show.
// Reserved for client 12, it refuses client 15 and lets client 12 through.
QString TxParcVO::RefusReservation(const TxVehiculeParc& r, int32_t idClient, const QString& vehicule)
{
    if (!r.Reserve())
        return {};
    const QString pour = Rogner(r.ReservePour);
    if (r.ParCommande()) {
        // An order whose client id is missing refuses everyone. A reservation by hand with only a
        // name refuses nobody, because there is no id to compare.
        if (r.IdReserve <= 0 || r.IdReserve != idClient)
            return Format(Traduire("%s est réservé pour %s par le bon de commande %s du %s. Pour le vendre à un autre client, "
                                   "supprimez d'abord ce bon de commande, ou retirez-en le véhicule."),
                          {vehicule, pour, r.NumeroCommande, Jj(r.DateReservation)});
        return {};
    }
    if (r.IdReserve > 0 && r.IdReserve != idClient)
        return Format(Traduire("%s est réservé pour %s. Pour le vendre à un autre client, repassez d'abord son statut à "
                               "« En vente » sur sa fiche."),
                      {vehicule, pour});
    return {};
}

QString TxParcVO::TexteVehicule(int32_t idParc, int32_t idClient)
{
    // Answers empty for an unknown stay or a dossier without reservations. The vehicle is read
    // only once it is known to be reserved, as its reference serves the message alone.
    if (idParc <= 0 || !AvecReservations())
        return {};
    const TxVehiculeParc s = Lire(idParc);
    if (s.Id <= 0 || !s.Reserve())
        return {};
    return RefusReservation(s, idClient, ReferenceVehiculeVO(TxVehicules::Lire(s.IdVehicule)));
}

QString ReferenceVehiculeVO(const TxVehicule& v)
{
    // The registration, or the VIN for a vehicle that has none yet; empty if both are missing.
    QString r = Rogner(v.Immatriculation);
    if (r.isEmpty())
        r = Rogner(v.Vin);
    return r.left(50);
}

// ---------------------------------------------------------------------------
// Police book

QString TxParcVO::NormaliserNumeroPolice(const QString& saisie)
{
    // Brings a typed number to the form the counter gives. With prefix "VO", both "12" and "vo -
    // 12" lead to the value 12 and so to the same text. Something like "12B" is only upper-cased,
    // freed of blanks and cut to 20 characters.
    QString s;
    for (QChar c : QLocale().toUpper(Rogner(saisie)))
        if (!c.isSpace())
            s += c;
    s = s.left(20);
    if (s.isEmpty())
        return s;
    TxCompteur c;
    try {
        c = TxCompteurs::Lire(CompteurPolice);
    } catch (const std::exception&) {
        // If the counter cannot be read, the cleaned text is kept as typed; formatting is a
        // convenience and does not block the save.
        return s;
    }
    QString d = s;
    const QString p = Rogner(c.Prefixe).toUpper();
    if (!p.isEmpty() && s.startsWith(p + u'-'))
        d = s.mid(p.size() + 1);
    // The value 0 is not reformatted. EstNumeroSimple comes first because it guarantees that the
    // conversion cannot overflow.
    if (EstNumeroSimple(d) && d.toLongLong() > 0)
        s = TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, d.toLongLong()).left(20);
    return s;
}

// Gives the registration or VIN of the vehicle that holds the number, empty if the number is free.
// A holder with neither gives "?", so a taken number never looks free. With idParc 0 every stay
// counts.
QString TxParcVO::PoliceDejaDonnee(const QString& numero, int32_t idParc)
{
    const QString n = Rogner(numero);
    if (n.isEmpty())
        return {};
    static const QString Detenteur = QStringLiteral(
        "SELECT FIRST 1 COALESCE(NULLIF(TRIM(V.IMMATRICULATION), ''), NULLIF(TRIM(V.VIN), ''), '?') "
        " FROM VOVN_VEHICULES P JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE WHERE ");
    {
        // The exact text is compared first. This pass does not need the counter and also covers
        // numbers that are not plain digits.
        auto q = Connexion().Requete(Detenteur + QStringLiteral("P.NUMERO_POLICE = :N AND P.ID_VOVN <> :ID"));
        q->Lier(QStringLiteral("N"), n);
        q->Lier(QStringLiteral("ID"), idParc);
        if (q->Ouvrir())
            return Rogner(q->Champ(0).Texte());
    }
    TxCompteur c;
    try {
        c = TxCompteurs::Lire(CompteurPolice);
    } catch (const std::exception&) {
        return {};
    }
    QString m = n.toUpper();
    const QString p = Rogner(c.Prefixe).toUpper();
    // A number outside the counter's series has only its exact text to be compared by, so the
    // search ends here.
    if (!p.isEmpty()) {
        if (!m.startsWith(p + u'-'))
            return {};
        m = m.mid(p.size() + 1);
    }
    if (!EstNumeroSimple(m))
        return {};
    const QString e = SqlChiffresPolice(c.Prefixe);
    // The second pass compares values, so "VO-12" collides with a stored "VO-00012". The pattern
    // guards the cast here as well, because one row with letters would otherwise fail the query.
    auto q = Connexion().Requete(Detenteur
                                 + QStringLiteral("P.NUMERO_POLICE IS NOT NULL AND P.ID_VOVN <> :ID AND (CASE WHEN ") + e
                                 + QStringLiteral(" SIMILAR TO '[[:DIGIT:]]{1,18}' THEN CAST(") + e
                                 + QStringLiteral(" AS BIGINT) END) = :V"));
    q->Lier(QStringLiteral("ID"), idParc);
    q->Lier(QStringLiteral("V"), m.toLongLong());
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

QString TxParcVO::NumeroPoliceSuivant()
{
    const TxCompteur c = TxCompteurs::Lire(CompteurPolice);
    const qint64 haut = PlusHautNumeroPolice(c.Prefixe);
    // Numbers can also be typed by hand, ahead of the counter. With the counter at 41 and 57
    // already in the book, it is first moved to 57, so that drawing does not run through numbers
    // already given.
    if (c.Valeur < haut)
        TxCompteurs::Caler(CompteurPolice, c.Prefixe, haut, Traduire("Livre de police : un numéro plus haut est déjà porté"));
    QString numero;
    // Each drawn number is still looked up before it is used. The limit ends the search with a
    // message instead of looping without end.
    for (int i = 0; i < 1000; ++i) {
        numero = TxCompteurs::NumeroSuivant(CompteurPolice);
        if (PoliceDejaDonnee(numero, 0).isEmpty())
            return numero;
    }
    throw EZov(Traduire("Le compteur du livre de police ne trouve pas de numéro libre : réglez-le dans « Compteurs et "
                        "numérotation »."));
}

void TxParcVO::NumeroterPolice(TxVehiculeParc& r)
{
    // A number that is already there is kept; only a blank one draws from the counter. Callers do
    // this just before Ecrire, so that nothing is drawn for a save that Controler refuses.
    if (Rogner(r.NumeroPolice).isEmpty() && AvecLivrePolice())
        r.NumeroPolice = NumeroPoliceSuivant();
}

int32_t TxParcVO::NbSansNumeroPolice()
{
    if (!AvecLivrePolice())
        return 0;
    // Counts open stays only. A destroyed vehicle without a number is included, as its stay is not
    // closed.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE NUMERO_POLICE IS NULL "
                                                     "AND STATUT NOT IN ('VENDU', 'SORTI', 'ANNULE')"),
                                      {}, 0);
}

// ---------------------------------------------------------------------------
// Entry, exit, deletion and the list

QVector<TxVehiculeABasculer> TxParcVO::VehiculesABasculer()
{
    // Active vehicles without a client, with registered ones first. Being listed does not settle
    // the matter: Basculer checks the client and the open stay again.
    QVector<TxVehiculeABasculer> r;
    // Only where the dossier has the flag, and a NULL flag is no flag.
    const QString horsParc = AvecHorsParcClient() ? QStringLiteral(" AND COALESCE(V.HORS_PARC_CLIENT, FALSE) = FALSE")
                                                  : QString();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT V.ID_VEHICULE, V.IMMATRICULATION, V.VIN, M.NOM AS MARQUE, MO.NOM AS MODELE, V.VERSION_MODELE, "
                       "V.DATE_ACHAT, V.PRIX_ACHAT, V.ACHETE_A FROM VEHICULES V "
                       "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
                       "LEFT JOIN MODELES_VEHICULE MO ON MO.ID_MODELE = V.ID_MODELE WHERE V.ID_CLIENT IS NULL")
        + horsParc + QStringLiteral(" AND V.ACTIF ORDER BY V.IMMAT_CLE NULLS LAST, V.VIN, V.ID_VEHICULE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVehiculeABasculer b;
        b.Id = q->Champ(QStringLiteral("ID_VEHICULE")).Entier();
        b.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
        b.Vin = Texte(*q, QStringLiteral("VIN"));
        b.Designation = Designation(q->Champ(QStringLiteral("MARQUE")).Texte(), q->Champ(QStringLiteral("MODELE")).Texte(),
                                    q->Champ(QStringLiteral("VERSION_MODELE")).Texte());
        b.DateAchat = Jour(*q, QStringLiteral("DATE_ACHAT"));
        b.PrixAchat = q->Champ(QStringLiteral("PRIX_ACHAT")).Devise();
        b.AcheteA = Texte(*q, QStringLiteral("ACHETE_A"));
        r.push_back(b);
    }
    return r;
}

int32_t TxParcVO::Basculer(int32_t idVehicule, const QString& genre, const QString& cle)
{
    const TxVehicule v = TxVehicules::Lire(idVehicule);
    if (v.IdClient > 0)
        throw EZov(Traduire("Ce véhicule a un client : seul un véhicule du garage se met dans le parc VO/VN."));
    // Keeps a vehicle to one open stay at a time, which LireEnStock relies on when it reads a
    // single row.
    if (LireEnStock(idVehicule).Id > 0)
        throw EZov(Traduire("Ce véhicule est déjà dans le parc VO/VN."));
    TxVehiculeParc r = Nouveau(genre);
    r.IdVehicule = idVehicule;
    r.EtiquetteEnergie = DerniereEtiquetteEnergie(idVehicule);
    // Nouveau ticks this for a new vehicle, but only the seller's name is known here. Left ticked,
    // Controler would refuse the stay for want of a supplier.
    r.FactureAchat = false;
    r.DateAchat = Jour(v.DateAchat);
    // With a known purchase date the stay begins on that day, so the days in stock count from the
    // purchase and not from the day of this entry.
    if (r.DateAchat.Jours() > 0)
        r.DateEntree = r.DateAchat;
    r.Vendeur = v.AcheteA;
    r.KmAchat = 0;
    // The price goes into the field that Normaliser starts from for this tax type; put into the
    // other one, it would be overwritten.
    if (r.SurLaMarge())
        r.PrixAchatTTC = v.PrixAchat;
    else
        r.PrixAchatHT = v.PrixAchat;
    r.Normaliser(TauxTvaParDefautVO());
    r.CleEnregistrement = cle;
    Controler(r, TxVehiculeParc());
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("VOVN.PARC"), dCreer);
        // The same order as in Enregistrer, except that the vehicle already has its id and is not
        // written again.
        const Monnaie cessions = Cessions(r);
        NumeroterPolice(r);
        Ecrire(r, cessions);
    });
    return r.Id;
}

// Ends the stay without touching the vehicle itself. What happens to the row depends on the police
// book: with a number it is closed and kept, without one it is deleted.
void TxParcVO::Sortir(int32_t idParc, const QString& cle)
{
    const TxVehiculeParc r = Lire(idParc);
    if (r.Id <= 0)
        throw EZov(Traduire("Ce véhicule n'est plus dans le parc VO/VN."));
    // Tested before Ferme, which is true for a sold vehicle too and would give the less precise
    // message.
    if (r.Statut == QLatin1String("VENDU"))
        throw EZov(Traduire("Ce véhicule est vendu : il ne sort plus du parc VO/VN."));
    if (r.Ferme())
        throw EZov(Traduire("Ce véhicule est déjà sorti du parc VO/VN."));
    if (r.Statut == QLatin1String("DETRUIT"))
        throw EZov(Traduire("Ce véhicule est détruit : sa fiche est bloquée. Pour le sortir du parc, changez d'abord son "
                            "statut."));
    // Only a numbered row survives to carry a key: the caller's if there is one, otherwise a fresh
    // one. A row about to be deleted gets none.
    const QString k = r.NumeroPolice.isEmpty() ? QString() : cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("VOVN_VEHICULES"), QStringLiteral("ID_VOVN"), k}, [&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("VOVN.PARC"), dModifier);
            // A numbered row stays in the police book.
            if (!r.NumeroPolice.isEmpty())
                Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ?, DATE_SORTIE = CURRENT_DATE, "
                                                    "CLE_ENREGISTREMENT = ? WHERE ID_VOVN = ?"),
                                     {QStringLiteral("SORTI"), k, idParc});
            else
                Connexion().Executer(SqlSupprimerSansNumero(), {idParc});
        });
    });
}

// Deletes the stay and the vehicle with it, where Sortir leaves the vehicle in place. A stay that
// is already gone ends quietly.
void TxParcVO::Supprimer(int32_t idParc)
{
    const TxVehiculeParc r = Lire(idParc);
    if (r.Id <= 0)
        return;
    if (r.Bloque())
        throw EZov(Traduire("Ce véhicule est vendu ou détruit : il ne se supprime pas."));
    if (!r.NumeroPolice.isEmpty())
        throw EZov(Format(Traduire("Ce véhicule a le n° %s du livre de police : il ne se supprime plus. Sortez-le du parc "
                                   "VO/VN : sa ligne reste au livre."),
                          {r.NumeroPolice}));
    // Looks at the vehicle and not at this stay: a document from an earlier stay is enough to
    // refuse, since the vehicle would disappear with it.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_VEHICULE = ?"),
                                   {r.IdVehicule}, 0)
        > 0)
        throw EZov(Traduire("Des documents portent ce véhicule : il ne se supprime pas. Sortez-le du parc VO/VN, ou "
                            "donnez-lui le statut « Détruit »."));
    Connexion().DansTransaction([&] {
        // The stay goes first because it refers to the vehicle by its id.
        Connexion().Executer(SqlSupprimerSansNumero(), {idParc});
        TxVehicules::Supprimer(r.IdVehicule);
    });
}

// Builds the SELECT of the stock list, without condition or order. Labels are in the current
// language, next to the raw codes under CODE_GENRE and CODE_STATUT, so code can test a status
// without depending on its translation.
QString TxParcVO::SqlListe()
{
    // EN_STOCK is stricter than LireEnStock: a destroyed vehicle is not shown as in stock here,
    // though its stay is still open.
    const QStringList fermes = {QStringLiteral("VENDU"), QStringLiteral("DETRUIT"), QStringLiteral("SORTI"),
                                QStringLiteral("ANNULE")};
    QStringList quotes;
    for (const QString& s : fermes)
        quotes << Quoter(s);
    QString sql = QStringLiteral("SELECT P.ID_VOVN, P.ID_VEHICULE, P.IMMATRICULATION, P.MARQUE, P.MODELE, P.VERSION_MODELE, "
                                 "P.VIN, P.GENRE AS CODE_GENRE, ")
        + SqlLibelleGenreVO(QStringLiteral("P.GENRE")) + QStringLiteral(" AS GENRE,")
        + QStringLiteral(" P.STATUT AS CODE_STATUT, ") + SqlLibelleStatutVO(QStringLiteral("P.STATUT"))
        + QStringLiteral(" AS STATUT,");
    sql += QStringLiteral(" (P.STATUT NOT IN (") + quotes.join(QStringLiteral(", ")) + QStringLiteral(")) AS EN_STOCK,");
    sql += QStringLiteral(" P.DATE_MEC, P.ENERGIE, P.KILOMETRAGE, P.HEURES, P.COULEUR, P.NUMERO_PARC,"
                          " P.DATE_ENTREE, P.DATE_SORTIE, P.JOURS,");
    sql += QStringLiteral(" CASE P.TYPE_TVA") + CaseLibelle(QStringLiteral("MARGE"), LibelleTypeTvaVO(QStringLiteral("MARGE")))
        + QStringLiteral(" ELSE CAST(") + Quoter(LibelleTypeTvaVO(QStringLiteral("TVA")))
        + QStringLiteral(" AS VARCHAR(40)) END AS TYPE_TVA,");
    sql += QStringLiteral(" P.FACTURE_ACHAT, P.VENDEUR, P.DATE_ACHAT, P.KM_ACHAT,"
                          " P.PRIX_ACHAT, P.CESSIONS, P.PRIX_REVIENT, P.PRIX_VENTE_HT, P.PRIX_VENTE_TTC, P.TVA_VENTE,"
                          " P.MARGE_PREVUE, P.CREE_LE, P.MODIFIE_LE");
    // The fixed part ends without a comma and each optional group begins with one, so any
    // combination of groups gives valid SQL.
    if (AvecVentes())
        sql += QStringLiteral(", P.ACHETEUR, P.DATE_VENTE, P.KM_VENTE, P.NUMERO_VENTE, P.NUMERO_REPRISE, P.COMPTE_VENTE,"
                              " CASE P.ORIGINE")
            + CaseLibelle(QStringLiteral("REPRISE"), LibelleOrigineVO(QStringLiteral("REPRISE")))
            + QStringLiteral(" ELSE CAST(") + Quoter(LibelleOrigineVO(QStringLiteral("ACHAT")))
            + QStringLiteral(" AS VARCHAR(40)) END AS ORIGINE");
    if (AvecLivrePolice())
        sql += QStringLiteral(", P.NUMERO_POLICE");
    if (AvecReservations())
        sql += QStringLiteral(", P.RESERVE_POUR, P.NUMERO_COMMANDE, P.LIVRAISON_PREVUE, P.ETIQUETTE_ENERGIE");
    // The text stops right after alias P, so whatever a caller appends names its columns through
    // P.
    return sql + QStringLiteral(" FROM V_VOVN_PARC P");
}

} // namespace zov
