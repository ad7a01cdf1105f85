/*
 * Stores the vehicle file (vehicles with their inspections, planned work, warranties, past plates
 * and owners, and attachments) together with makes, models and paint prices. A vehicle save first
 * goes through Preparer, which normalises a copy and raises on refusal, then writes the main row
 * and its child rows in one transaction, and finally reads the record back so the caller holds the
 * stored ids and row version. Saves of existing records are guarded by VERSION_LIGNE. The
 * inspection due date is derived by CalculerEcheanceCt, kept in the vehicle row, and can be
 * recomputed for the whole table by RecalculerEcheances.
 */
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/LignesPerimees.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Images.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/reference/Societe.h"
#include "core/ValeursSql.h"
#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zov {

// Optional hook shared by FiltreVehicules and SqlListe. Given a table alias, it returns a bare SQL
// condition, without AND or WHERE, because each caller adds the keyword that suits its own query.
// Both test that it is set before calling it, and an empty answer means no restriction.
TxFiltreParc FiltreParcClient;

namespace {

// Relies on the aliases A and T, so a query that uses it must name TIERS as T and also append
// JointureTiers. A missing address or a NULL name falls back to the code.
const QString SqlNomTiers = QStringLiteral("COALESCE(A.NOM, T.CODE)");
// The test on FACTURATION_PRINCIPALE sits in the ON clause on purpose: in a WHERE it would drop
// the parties that have no main billing address. The leading space lets the text be appended
// directly to a table alias.
const QString JointureTiers = QStringLiteral(
    " LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE");

QString Texte(const TxRequete& q, const QString& col) { return Rogner(q.Champ(col).Texte()); }
DateHeure Jour(const TxRequete& q, const QString& col) { return q.Champ(col).Date().SansHeure(); }
// The time of day is the fractional part of the day count, so floor brings a moment back to the
// start of its day: 45000.75 becomes 45000.0. Comparisons of dates elsewhere depend on both sides
// having been cut this way.
DateHeure Jour(DateHeure d) { return DateHeure(std::floor(d.Jours())); }

// Zero and negative numbers both become NULL. This is what turns an id of 0, meaning none, into an
// empty foreign key, and a mileage of 0 into an unknown one.
QVariant EntierOuNull(int32_t n) { return n > 0 ? QVariant(n) : QVariant(); }
QVariant ReelOuNull(double x) { return x > 0 ? QVariant(x) : QVariant(); }
// Unlike the two helpers above, only an amount of exactly zero becomes NULL; a negative amount is
// kept.
QVariant MontantOuNull(Monnaie m) { return m == Monnaie() ? QVariant() : QVariant::fromValue(m); }
QVariant MajusculesOuNull(const QString& t) { return TexteOuNull(Rogner(t).toUpper()); }
// Kept as typed, NULL when blank.
QVariant MemoOuNull(const QString& t) { return Rogner(t).isEmpty() ? QVariant() : QVariant(t); }

// A text longer than its column is refused before anything is written.
void ExigerLongueur(const QString& valeur, int maximum, const char* champ)
{
    // The length is counted in QString units (UTF-16), and a value exactly at the maximum passes:
    // with 20, a text of 20 is accepted and one of 21 refused. The field name is passed as
    // untranslated UTF-8 text and translated here for the message.
    if (valeur.size() > maximum)
        throw EZov(Format(Traduire("%s : %d caractères au plus."), {Traduire(QString::fromUtf8(champ)), maximum}));
}

// The upper case Firebird's UPPER gives: one code point for one, so letters
// without a single upper-case letter (ß, ligatures) stay as they are.
QString MajusculesSimples(const QString& s)
{
    // Working on code points keeps a character made of two UTF-16 units in one piece.
    // QString::toUpper would not do: it turns "ß" into "SS", which changes the length of the text
    // and would give a key that differs from the one the database computes.
    const QList<uint> points = s.toUcs4();
    QList<uint> r;
    r.reserve(points.size());
    for (uint c : points)
        r.push_back(QChar::toUpper(char32_t(c)));
    // QList<uint> and char32_t share the same 32-bit layout, hence the cast. The size has to be
    // given, since the buffer has no terminating zero.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(r.constData()), r.size());
}

// Plain A to Z only: lower case and accented letters fail. Callers therefore upper-case the text
// first.
bool EstLettre(QChar c) { return c >= u'A' && c <= u'Z'; }
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

QString NomTiers(int32_t id)
{
    // An id that designates nobody gives an empty name without a query; an id that is no longer
    // found also gives an empty name, through the default of the scalar read.
    if (id <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT ") + SqlNomTiers + QStringLiteral(" FROM TIERS T") + JointureTiers
            + QStringLiteral(" WHERE T.ID_TIERS = ?"),
        {id}, QString()));
}

QString Jj(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Synchronises one child table: stale rows deleted, changed rows updated,
// new rows inserted; unchanged rows are not written.
template <class T>
void Synchroniser(const QString& table, const QString& cle, int32_t idVehicule, const QVector<T>& lignes,
                  const QVector<T>& stockees, const QString& sqlInsert, const QString& sqlUpdate,
                  const std::function<void(TxRequete&, const T&)>& lier)
{
    // `stockees` must be the rows as they stand in the database now, since both the deletions and
    // the choice between update and insert are made against it. `lier` binds the fields of the
    // line under parameter names that both statements must use; V and, for an update, ID are bound
    // here.
    SupprimerPerimes(table, cle, QStringLiteral("ID_VEHICULE"), idVehicule, lignes, stockees);
    // Maps a stored row's id to its position in `stockees`, so each line finds its stored
    // counterpart without scanning the list again.
    QHash<int32_t, int> parId;
    for (int i = 0; i < stockees.size(); ++i)
        parId.insert(stockees[i].Id, i);
    // Each statement is prepared when the first row needs it and then reused for the following
    // rows. A save that leaves the table unchanged prepares neither.
    std::unique_ptr<TxRequete> ins;
    std::unique_ptr<TxRequete> maj;
    for (const T& l : lignes) {
        // A line goes to the insert branch when it has no id, but also when its id is no longer
        // among the stored rows, for instance because another workstation removed it meanwhile. It
        // is then written again as a new row with a new id, rather than lost in an update that
        // matches nothing.
        const auto it = l.Id > 0 ? parId.constFind(l.Id) : parId.constEnd();
        if (it != parId.constEnd()) {
            // Egal compares the written fields, not the id. A field missing from Egal would make
            // its changes look like no change here, and they would be skipped silently.
            if (l.Egal(stockees[*it]))
                continue;
            if (!maj)
                maj = Connexion().Requete(sqlUpdate);
            lier(*maj, l);
            maj->Lier(QStringLiteral("ID"), l.Id);
            maj->Lier(QStringLiteral("V"), idVehicule);
            maj->Executer();
        } else {
            if (!ins)
                ins = Connexion().Requete(sqlInsert);
            lier(*ins, l);
            ins->Lier(QStringLiteral("V"), idVehicule);
            ins->Executer();
        }
    }
}

// All joins are LEFT joins, so a vehicle without make, model, client or paint code is still
// returned. LireVehicule reads the joined columns by these aliases, so an alias renamed here must
// be renamed there as well.
const QString SqlVehicule = QStringLiteral(
    "SELECT V.*, M.NOM AS MARQUE, D.NOM AS MODELE, T.CODE AS CODE_CLIENT, COALESCE(A.NOM, T.CODE) AS NOM_CLIENT, "
    "P.CODE AS CODE_PEINTURE, P.LIBELLE AS LIBELLE_PEINTURE "
    "FROM VEHICULES V "
    "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
    "LEFT JOIN MODELES_VEHICULE D ON D.ID_MODELE = V.ID_MODELE "
    "LEFT JOIN TIERS T ON T.ID_TIERS = V.ID_CLIENT "
    "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
    "LEFT JOIN TARIFS_PEINTURE P ON P.ID_TARIF_PEINTURE = V.ID_TARIF_PEINTURE "
    "WHERE V.ID_VEHICULE = ?");

void LireVehicule(const TxRequete& q, TxVehicule& v)
{
    // Short readers by column name: e for integers, r for reals, t for texts passed through
    // Rogner, d for dates without their time.
    auto e = [&](const char* c) { return q.Champ(QLatin1String(c)).Entier(); };
    auto r = [&](const char* c) { return q.Champ(QLatin1String(c)).Double(); };
    auto t = [&](const char* c) { return Texte(q, QLatin1String(c)); };
    auto d = [&](const char* c) { return Jour(q, QLatin1String(c)); };
    v.Id = e("ID_VEHICULE");
    v.Immatriculation = t("IMMATRICULATION");
    v.IdClient = e("ID_CLIENT");
    v.CodeClient = t("CODE_CLIENT");
    v.NomClient = t("NOM_CLIENT");
    v.IdMarque = e("ID_MARQUE");
    v.Marque = t("MARQUE");
    v.IdModele = e("ID_MODELE");
    v.Modele = t("MODELE");
    v.VersionModele = t("VERSION_MODELE");
    v.Vin = t("VIN");
    v.DateMec = d("DATE_MEC");
    v.Energie = t("ENERGIE");
    v.Genre = t("GENRE");
    v.Compteur = t("COMPTEUR");
    // An empty counter type reads as kilometres, which matches Preparer, where everything other
    // than "H" becomes "KM".
    if (v.Compteur.isEmpty())
        v.Compteur = QStringLiteral("KM");
    v.Kilometrage = e("KILOMETRAGE");
    v.Heures = r("HEURES");
    v.DateReleve = d("DATE_RELEVE");
    v.NumeroParc = t("NUMERO_PARC");
    v.Couleur = t("COULEUR");
    v.CodeCouleur = t("CODE_COULEUR");
    v.Critair = t("CRITAIR");
    v.AncienneImmat = t("ANCIENNE_IMMAT");
    v.TypeVariante = t("TYPE_VARIANTE");
    v.Cnit = t("CNIT");
    v.MasseF1 = e("MASSE_F1");
    v.MasseF2 = e("MASSE_F2");
    v.MasseF3 = e("MASSE_F3");
    v.MasseG = e("MASSE_G");
    v.MasseG1 = e("MASSE_G1");
    v.DateCertificat = d("DATE_CERTIFICAT");
    v.Categorie = t("CATEGORIE");
    v.CarrosserieCe = t("CARROSSERIE_CE");
    v.Carrosserie = t("CARROSSERIE");
    v.NumeroReception = t("NUMERO_RECEPTION");
    v.Cylindree = e("CYLINDREE");
    v.PuissanceKw = r("PUISSANCE_KW");
    v.PuissanceFiscale = e("PUISSANCE_FISCALE");
    v.PlacesAssises = e("PLACES_ASSISES");
    v.PlacesDebout = e("PLACES_DEBOUT");
    v.NiveauSonore = r("NIVEAU_SONORE");
    v.RegimeMoteur = e("REGIME_MOTEUR");
    v.Co2 = r("CO2");
    v.ClasseEnvironnement = t("CLASSE_ENVIRONNEMENT");
    // Read without Rogner: MemoOuNull stores notes as typed, so their leading blanks and line
    // breaks must survive a round trip. Trimming here would alter the note at the next save.
    v.Note = q.Champ(QStringLiteral("NOTE")).Texte();
    // A NULL flag counts as active.
    v.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    v.RegimeCt = t("REGIME_CT");
    if (v.RegimeCt.isEmpty())
        v.RegimeCt = QStringLiteral("AUTO");
    // The stored due date is loaded for display. A save does not write these two fields back: it
    // writes the due date that Preparer computes afresh.
    v.CtEcheance = d("CT_ECHEANCE");
    v.CtAttendu = t("CT_ATTENDU");
    v.IdTarifPeinture = e("ID_TARIF_PEINTURE");
    v.CodePeinture = t("CODE_PEINTURE");
    v.LibellePeinture = t("LIBELLE_PEINTURE");
    v.DateAchat = d("DATE_ACHAT");
    v.PrixAchat = q.Champ(QStringLiteral("PRIX_ACHAT")).Devise();
    v.AcheteA = t("ACHETE_A");
    v.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    // Enregistrer compares this version with the stored one, so it must travel unchanged with the
    // record from the reading to the save.
    v.VersionLigne = e("VERSION_LIGNE");
}

// The written columns of VEHICULES, in the order of the statements, with
// their values bound by the writing rules.
QVector<std::pair<QString, QVariant>> ColonnesEcrites(const TxVehicule& v, const TxEcheanceCt& e)
{
    // One list serves both the INSERT and the UPDATE, and each column name is also the name of its
    // parameter. To add a stored field, add it here and in LireVehicule; a field present in one
    // alone is either lost on reading or never written. CT_ECHEANCE and CT_ATTENDU come from the
    // computed due date `e`, not from the record, and the id, the creation date and the row
    // version are left out because a save does not set them.
    return {
        {QStringLiteral("IMMATRICULATION"), TexteOuNull(v.Immatriculation)},
        {QStringLiteral("ID_CLIENT"), EntierOuNull(v.IdClient)},
        {QStringLiteral("ID_MARQUE"), EntierOuNull(v.IdMarque)},
        {QStringLiteral("ID_MODELE"), EntierOuNull(v.IdModele)},
        {QStringLiteral("VERSION_MODELE"), TexteOuNull(v.VersionModele)},
        {QStringLiteral("VIN"), TexteOuNull(v.Vin)},
        {QStringLiteral("DATE_MEC"), DateOuNull(v.DateMec)},
        {QStringLiteral("ENERGIE"), MajusculesOuNull(v.Energie)},
        {QStringLiteral("GENRE"), MajusculesOuNull(v.Genre)},
        {QStringLiteral("COMPTEUR"), v.Compteur},
        {QStringLiteral("KILOMETRAGE"), EntierOuNull(v.Kilometrage)},
        {QStringLiteral("HEURES"), ReelOuNull(v.Heures)},
        {QStringLiteral("DATE_RELEVE"), DateOuNull(v.DateReleve)},
        {QStringLiteral("NUMERO_PARC"), TexteOuNull(v.NumeroParc)},
        {QStringLiteral("COULEUR"), TexteOuNull(v.Couleur)},
        {QStringLiteral("CODE_COULEUR"), TexteOuNull(v.CodeCouleur)},
        {QStringLiteral("CRITAIR"), MajusculesOuNull(v.Critair)},
        {QStringLiteral("ANCIENNE_IMMAT"), TexteOuNull(v.AncienneImmat)},
        {QStringLiteral("TYPE_VARIANTE"), TexteOuNull(v.TypeVariante)},
        {QStringLiteral("CNIT"), TexteOuNull(v.Cnit)},
        {QStringLiteral("MASSE_F1"), EntierOuNull(v.MasseF1)},
        {QStringLiteral("MASSE_F2"), EntierOuNull(v.MasseF2)},
        {QStringLiteral("MASSE_F3"), EntierOuNull(v.MasseF3)},
        {QStringLiteral("MASSE_G"), EntierOuNull(v.MasseG)},
        {QStringLiteral("MASSE_G1"), EntierOuNull(v.MasseG1)},
        {QStringLiteral("DATE_CERTIFICAT"), DateOuNull(v.DateCertificat)},
        {QStringLiteral("CATEGORIE"), TexteOuNull(v.Categorie)},
        {QStringLiteral("CARROSSERIE_CE"), TexteOuNull(v.CarrosserieCe)},
        {QStringLiteral("CARROSSERIE"), TexteOuNull(v.Carrosserie)},
        {QStringLiteral("NUMERO_RECEPTION"), TexteOuNull(v.NumeroReception)},
        {QStringLiteral("CYLINDREE"), EntierOuNull(v.Cylindree)},
        {QStringLiteral("PUISSANCE_KW"), ReelOuNull(v.PuissanceKw)},
        {QStringLiteral("PUISSANCE_FISCALE"), EntierOuNull(v.PuissanceFiscale)},
        {QStringLiteral("PLACES_ASSISES"), EntierOuNull(v.PlacesAssises)},
        {QStringLiteral("PLACES_DEBOUT"), EntierOuNull(v.PlacesDebout)},
        {QStringLiteral("NIVEAU_SONORE"), ReelOuNull(v.NiveauSonore)},
        {QStringLiteral("REGIME_MOTEUR"), EntierOuNull(v.RegimeMoteur)},
        {QStringLiteral("CO2"), ReelOuNull(v.Co2)},
        {QStringLiteral("CLASSE_ENVIRONNEMENT"), TexteOuNull(v.ClasseEnvironnement)},
        {QStringLiteral("NOTE"), MemoOuNull(v.Note)},
        {QStringLiteral("ACTIF"), v.Actif},
        {QStringLiteral("REGIME_CT"), v.RegimeCt},
        {QStringLiteral("CT_ECHEANCE"), DateOuNull(e.Jour)},
        {QStringLiteral("CT_ATTENDU"), TexteOuNull(e.Attendu)},
        {QStringLiteral("ID_TARIF_PEINTURE"), EntierOuNull(v.IdTarifPeinture)},
        {QStringLiteral("DATE_ACHAT"), DateOuNull(v.DateAchat)},
        {QStringLiteral("PRIX_ACHAT"), MontantOuNull(v.PrixAchat)},
        {QStringLiteral("ACHETE_A"), TexteOuNull(v.AcheteA)},
    };
}

// Texts are refused, naming the field, before they would overflow a column.
void ExigerLongueurs(const TxVehicule& v)
{
    // The plate is measured as it is because Preparer has already formatted it, and formatting can
    // lengthen it: "AB123CD" has 7 characters and "AB-123-CD" has 9. The other texts are measured
    // after Rogner so that surrounding blanks do not cause a refusal.
    ExigerLongueur(v.Immatriculation, 20, "Immatriculation");
    ExigerLongueur(Rogner(v.Vin), 30, "VIN");
    ExigerLongueur(Rogner(v.VersionModele), 80, "Version");
    ExigerLongueur(Rogner(v.Energie), 10, "Énergie");
    ExigerLongueur(Rogner(v.Genre), 10, "Genre");
    ExigerLongueur(Rogner(v.NumeroParc), 30, "N° de parc");
    ExigerLongueur(Rogner(v.Couleur), 60, "Couleur");
    ExigerLongueur(Rogner(v.CodeCouleur), 30, "Code couleur");
    ExigerLongueur(Rogner(v.Critair), 5, "Crit'Air");
    ExigerLongueur(Rogner(v.AncienneImmat), 20, "Immatriculation précédente");
    ExigerLongueur(Rogner(v.TypeVariante), 60, "Type, variante, version");
    ExigerLongueur(Rogner(v.Cnit), 30, "CNIT");
    ExigerLongueur(Rogner(v.Categorie), 10, "Catégorie");
    ExigerLongueur(Rogner(v.CarrosserieCe), 10, "Carrosserie (CE)");
    ExigerLongueur(Rogner(v.Carrosserie), 40, "Carrosserie");
    ExigerLongueur(Rogner(v.NumeroReception), 40, "N° de réception");
    ExigerLongueur(Rogner(v.ClasseEnvironnement), 30, "Classe environnementale");
    ExigerLongueur(Rogner(v.AcheteA), 120, "Acheté à");
    // Child texts were already put through Rogner by Preparer, which is why they are measured
    // directly. Checking them here, ahead of the transaction, means that an overlong line refuses
    // the whole save before the vehicle row is touched.
    for (const TxControleVehicule& c : v.Controles) {
        ExigerLongueur(c.Centre, 120, "Centre de contrôle");
        ExigerLongueur(c.NumeroPv, 40, "N° de procès-verbal");
    }
    for (const TxTravailVehicule& t : v.Travaux)
        ExigerLongueur(t.Libelle, 200, "Travail à prévoir");
    for (const TxGarantieVehicule& g : v.Garanties) {
        ExigerLongueur(g.Libelle, 120, "Précision de la garantie");
        ExigerLongueur(g.Contrat, 60, "N° de contrat");
    }
    // EcrireHistorique formats the plate when it writes it, so the formatted length is the one
    // that counts here too.
    for (const TxEtatAnterieur& h : v.Historique)
        ExigerLongueur(FormaterImmatriculation(h.Immatriculation), 20, "Immatriculation précédente");
}

void LierControle(TxRequete& q, const TxControleVehicule& c)
{
    // The parameter names must match those of both CONTROLES_TECHNIQUES statements in Enregistrer.
    // The fields bound here and those compared by TxControleVehicule::Egal must stay the same set.
    q.Lier(QStringLiteral("JOUR"), DateOuNull(c.Jour));
    q.Lier(QStringLiteral("NATURE"), c.Nature);
    q.Lier(QStringLiteral("RESULTAT"), c.Resultat);
    q.Lier(QStringLiteral("LIMITE"), DateOuNull(c.Limite));
    q.Lier(QStringLiteral("KM"), EntierOuNull(c.Kilometrage));
    q.Lier(QStringLiteral("CENTRE"), TexteOuNull(c.Centre));
    q.Lier(QStringLiteral("PV"), TexteOuNull(c.NumeroPv));
    q.Lier(QStringLiteral("NOTE"), MemoOuNull(c.Note));
}

void LierTravail(TxRequete& q, const TxTravailVehicule& t)
{
    // Label, urgency and state are bound without a NULL conversion because Preparer guarantees
    // them: a label that is not empty, an urgency from 1 to 3 and a state of A, F or X.
    q.Lier(QStringLiteral("NOTE_LE"), DateOuNull(t.NoteLe));
    q.Lier(QStringLiteral("LIBELLE"), t.Libelle);
    q.Lier(QStringLiteral("URGENCE"), t.Urgence);
    q.Lier(QStringLiteral("AVANT_LE"), DateOuNull(t.AvantLe));
    q.Lier(QStringLiteral("AVANT_KM"), EntierOuNull(t.AvantKm));
    q.Lier(QStringLiteral("ETAT"), t.Etat);
    q.Lier(QStringLiteral("DATE_ETAT"), DateOuNull(t.DateEtat));
    q.Lier(QStringLiteral("NOTE"), MemoOuNull(t.Note));
}

void LierGarantie(TxRequete& q, const TxGarantieVehicule& g)
{
    // Nature is bound directly since Preparer refuses an unknown one. The payer's name is not
    // bound: only the id is stored, and the name is joined in again on reading.
    q.Lier(QStringLiteral("NATURE"), g.Nature);
    q.Lier(QStringLiteral("LIBELLE"), TexteOuNull(g.Libelle));
    q.Lier(QStringLiteral("FIN"), DateOuNull(g.Fin));
    q.Lier(QStringLiteral("KM"), EntierOuNull(g.Km));
    q.Lier(QStringLiteral("PAYEUR"), EntierOuNull(g.IdPayeur));
    q.Lier(QStringLiteral("CONTRAT"), TexteOuNull(g.Contrat));
}

// Checks and normalisations of a save, in their order; raises before any
// write.
struct Prepare {
    // The normalised copy; this, not the caller's object, is what gets written.
    TxVehicule V;
    TxEcheanceCt Echeance;
    // True when the stored plate or client is about to be replaced, in which case EcrireHistorique
    // adds Etat as a new history line.
    bool GarderEtat = false;
    // The plate and client as stored before the save. It is filled for any existing vehicle that
    // is found, so its content alone does not mean that something changed: GarderEtat decides.
    TxEtatAnterieur Etat;
};

Prepare Preparer(const TxVehicule& source)
{
    // All work is done on a copy, so a refusal leaves the caller's object as it was typed. The
    // order matters: the plate is formatted before it is looked up, the inspections are normalised
    // before the due date is computed from them, and lengths are measured on the final texts.
    Prepare p;
    TxVehicule& v = p.V;
    v = source;
    const DateHeure aujourdhui = DateHeure::Aujourdhui();
    v.Immatriculation = FormaterImmatriculation(v.Immatriculation);
    v.Vin = Rogner(v.Vin).toUpper();
    // Anything other than the exact text "H" becomes "KM", including an empty value.
    if (v.Compteur != QLatin1String("H"))
        v.Compteur = QStringLiteral("KM");
    // Either identity is enough, and the plate has priority in the message. This keeps records
    // from existing with nothing to recognise them by.
    if (v.Immatriculation.isEmpty() && v.Vin.isEmpty())
        throw EZov(Traduire("Indiquez l'immatriculation du véhicule, ou à défaut son VIN."));
    // Passing the vehicle's own id excludes it from the search, so saving again under the same
    // plate is not a clash. A vehicle with no plate passes, because the lookup answers 0 for an
    // empty key.
    if (TxVehicules::ImmatriculationPrise(v.Immatriculation, v.Id) > 0)
        throw EZov(Format(Traduire("L'immatriculation %s est déjà celle d'un autre véhicule."), {v.Immatriculation}));
    // A model has no meaning without its make, so clearing the make clears the model too instead
    // of raising the error below.
    if (v.IdMarque < 1)
        v.IdModele = 0;
    // The make is asked from the database, not taken from the record. A model that no longer
    // exists gives 0, which cannot equal a make id of 1 or more, so it is refused with the same
    // message.
    if (v.IdModele > 0) {
        const int marque = Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_MARQUE FROM MODELES_VEHICULE WHERE ID_MODELE = ?"), {v.IdModele}, 0);
        if (marque != v.IdMarque)
            throw EZov(Traduire("Ce modèle n'est pas un modèle de la marque du véhicule."));
    }
    v.RegimeCt = Rogner(v.RegimeCt).toUpper();
    // A code that the lookup does not return under the same name is unknown and falls back to
    // AUTO. Because of this, a mistyped regime is replaced rather than refused.
    if (v.RegimeCt != QLatin1String("AUTO") && RegimeCtDuCode(v.RegimeCt).Code != v.RegimeCt)
        v.RegimeCt = QStringLiteral("AUTO");

    // A date is required, while an unknown nature becomes PER and an unknown result becomes A.
    // These values feed the due date computed further down, so a change of default here can move
    // the due dates of vehicles being saved.
    for (TxControleVehicule& c : v.Controles) {
        if (c.Jour.EstVide())
            throw EZov(Traduire("Indiquez la date du contrôle technique."));
        c.Jour = Jour(c.Jour);
        c.Limite = Jour(c.Limite);
        if (c.Nature != QLatin1String("CV") && c.Nature != QLatin1String("POL"))
            c.Nature = QStringLiteral("PER");
        if (c.Resultat != QLatin1String("S") && c.Resultat != QLatin1String("R"))
            c.Resultat = QStringLiteral("A");
        c.Centre = Rogner(c.Centre);
        c.NumeroPv = Rogner(c.NumeroPv);
    }
    for (TxTravailVehicule& t : v.Travaux) {
        t.Libelle = Rogner(t.Libelle);
        if (t.Libelle.isEmpty())
            throw EZov(Traduire("Indiquez le travail à prévoir."));
        if (t.NoteLe.EstVide())
            t.NoteLe = aujourdhui;
        t.NoteLe = Jour(t.NoteLe);
        t.AvantLe = Jour(t.AvantLe);
        // Brings the urgency into the range that the labels know: 0 becomes 1 and 7 becomes 3.
        t.Urgence = std::clamp(t.Urgence, 1, 3);
        // Work that is neither done (F) nor abandoned (X) is still open: its state becomes A and
        // its state date is erased, so reopening a job leaves no old closing date behind. A closed
        // job without a date takes today's.
        if (t.Etat != QLatin1String("F") && t.Etat != QLatin1String("X")) {
            t.Etat = QStringLiteral("A");
            t.DateEtat = DateHeure();
        } else if (t.DateEtat.EstVide()) {
            t.DateEtat = aujourdhui;
        }
        t.DateEtat = Jour(t.DateEtat);
    }
    // Computed only now because Echeance() reads the regime and the inspections, which had to be
    // normalised first. Moving this above the loops could store a date derived from raw input.
    p.Echeance = v.Echeance();
    for (TxGarantieVehicule& g : v.Garanties) {
        g.Nature = Rogner(g.Nature).toUpper();
        // An empty label is the sign of an unknown code. Unlike the inspection codes, the nature
        // of a warranty has no default: the save is refused.
        if (TxGarantieVehicule::LibelleNature(g.Nature).isEmpty())
            throw EZov(Traduire("Indiquez la nature de la garantie."));
        g.Fin = Jour(g.Fin);
        if (g.Km < 0)
            g.Km = 0;
        // At least one bound is needed. Without an end date or a mileage limit, EnCours would
        // treat the warranty as not running.
        if (g.Fin.EstVide() && g.Km == 0)
            throw EZov(Traduire("Indiquez jusqu'à quelle date ou jusqu'à quel kilométrage court la garantie."));
        g.Libelle = Rogner(g.Libelle);
        g.Contrat = Rogner(g.Contrat);
    }
    ExigerLongueurs(v);

    // The stored plate and client are read before the UPDATE replaces them; afterwards the
    // previous state could no longer be known. A new vehicle has no previous state and skips this.
    if (v.Id > 0) {
        auto q = Connexion().Requete(QStringLiteral("SELECT V.IMMATRICULATION, V.ID_CLIENT, ") + SqlNomTiers
                                     + QStringLiteral(" AS NOM FROM VEHICULES V LEFT JOIN TIERS T ON T.ID_TIERS = V.ID_CLIENT")
                                     + JointureTiers + QStringLiteral(" WHERE V.ID_VEHICULE = ?"));
        q->Lier(0, v.Id);
        if (q->Ouvrir()) {
            p.Etat.JusquAu = aujourdhui;
            p.Etat.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
            p.Etat.IdClient = q->Champ(QStringLiteral("ID_CLIENT")).Entier();
            p.Etat.Client = Texte(*q, QStringLiteral("NOM"));
            // Plates are compared by key, so going from "AB 123 CD" to "AB-123-CD" adds no
            // history. Filling in a plate or an owner that was empty adds none either, as there is
            // nothing to remember. Replacing a client does, and so does removing it, since the id
            // then goes from a positive value to 0.
            p.GarderEtat = (!p.Etat.Immatriculation.isEmpty()
                            && CleImmatriculation(p.Etat.Immatriculation) != CleImmatriculation(v.Immatriculation))
                || (p.Etat.IdClient >= 1 && p.Etat.IdClient != v.IdClient);
        }
    }
    return p;
}

void EcrireHistorique(int32_t id, const Prepare& p)
{
    // Runs after the vehicle row has been written, because new lines need its id. Stored history
    // lines can be removed but not edited: lines that already have an id are never updated below.
    const QVector<TxEtatAnterieur>& lignes = p.V.Historique;
    SupprimerPerimes(QStringLiteral("VEHICULES_HISTORIQUE"), QStringLiteral("ID_HISTORIQUE"), QStringLiteral("ID_VEHICULE"), id, lignes,
                     TxVehicules::HistoriqueDuVehicule(id));
    QVector<TxEtatAnterieur> nouvelles;
    // Lines that carry neither plate, client id nor client name are dropped, so an empty row left
    // in an entry grid is not stored.
    for (const TxEtatAnterieur& h : lignes)
        if (h.Id <= 0 && (!Rogner(h.Immatriculation).isEmpty() || h.IdClient > 0 || !Rogner(h.Client).isEmpty()))
            nouvelles.push_back(h);
    // Added last, after the lines entered by hand, so that it receives the latest id when ids
    // rise. The list sorts equal dates by falling id and so shows it first.
    if (p.GarderEtat)
        nouvelles.push_back(p.Etat);
    if (nouvelles.isEmpty())
        return;
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO VEHICULES_HISTORIQUE (ID_VEHICULE, JUSQU_AU, IMMATRICULATION, ID_CLIENT, CLIENT) "
        "VALUES (:V, :JOUR, :IMMAT, :CLIENT, :NOM)"));
    for (const TxEtatAnterieur& h : nouvelles) {
        // The client's name is copied into the line as text beside the id, looked up when only the
        // id is known. The history thus keeps the name of that moment even if the client is
        // renamed later.
        QString nom = Rogner(h.Client);
        if (nom.isEmpty() && h.IdClient > 0)
            nom = NomTiers(h.IdClient);
        q->Lier(QStringLiteral("V"), id);
        // A line without an end date is taken to end today.
        q->Lier(QStringLiteral("JOUR"), DateOuNull(h.JusquAu.EstVide() ? DateHeure::Aujourdhui() : h.JusquAu));
        q->Lier(QStringLiteral("IMMAT"), TexteOuNull(FormaterImmatriculation(h.Immatriculation)));
        q->Lier(QStringLiteral("CLIENT"), EntierOuNull(h.IdClient));
        q->Lier(QStringLiteral("NOM"), TexteOuNull(nom.left(250)));
        q->Executer();
    }
}

// The garage label written as an SQL literal, its "!" and "&" as
// character codes.
QString LitteralLibelle(const QString& libelle)
{
    // The label is cut to 250 characters before its quotes are doubled, so the cut can never
    // separate a doubled quote. The two later replacements close the literal, concatenate the
    // character and open it again: d'or & bleu becomes 'd''or ' || ASCII_CHAR(38) || ' bleu'. They
    // must therefore run after the outer quotes have been added.
    QString l = QStringLiteral("'") + libelle.left(250).replace(u'\'', QStringLiteral("''")) + u'\'';
    l.replace(u'!', QStringLiteral("' || ASCII_CHAR(33) || '"));
    l.replace(u'&', QStringLiteral("' || ASCII_CHAR(38) || '"));
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

void TxControleVehicule::Vider() { *this = TxControleVehicule(); }

// Reduces an inspection to the four values from which the due date is computed. Their order is
// that of the members of TxVisiteCt.
TxVisiteCt TxControleVehicule::Visite() const { return {Jour, Nature, Resultat, Limite}; }

bool TxControleVehicule::Egal(const TxControleVehicule& b) const
{
    // The id is left out and every column bound by LierControle is compared. Synchroniser relies
    // on this to decide whether a row needs writing, so a new stored field has to be added here as
    // well.
    return Jour == b.Jour && Nature == b.Nature && Resultat == b.Resultat && Limite == b.Limite
        && Kilometrage == b.Kilometrage && Centre == b.Centre && NumeroPv == b.NumeroPv && Note == b.Note;
}

void TxTravailVehicule::Vider() { *this = TxTravailVehicule(); }

bool TxTravailVehicule::Egal(const TxTravailVehicule& b) const
{
    return NoteLe == b.NoteLe && Libelle == b.Libelle && Urgence == b.Urgence && AvantLe == b.AvantLe
        && AvantKm == b.AvantKm && Etat == b.Etat && DateEtat == b.DateEtat && Note == b.Note;
}

void TxGarantieVehicule::Vider() { *this = TxGarantieVehicule(); }

bool TxGarantieVehicule::Egal(const TxGarantieVehicule& b) const
{
    // NomPayeur is not compared: it comes from a join and is not stored in the warranty row, so a
    // renamed payer does not count as a change to the warranty.
    return Nature == b.Nature && Libelle == b.Libelle && Fin == b.Fin && Km == b.Km && IdPayeur == b.IdPayeur
        && Contrat == b.Contrat;
}

bool TxGarantieVehicule::EnCours(DateHeure jour, int32_t km) const
{
    // A warranty with neither bound never runs. Without this early exit the last line would answer
    // true for it, because Km <= 0 there means that there is no mileage limit.
    if (Fin.Jours() <= 0 && Km <= 0)
        return false;
    // Both sides are cut to the day, so the warranty still covers the whole of its last day
    // whatever the time of `jour`.
    if (!Fin.EstVide() && Jour(Fin) < Jour(jour))
        return false;
    // The limit itself is still covered: with Km at 100000, a mileage of 100000 passes and 100001
    // does not. When both bounds are set, the warranty ends at whichever is reached first.
    return Km <= 0 || km <= Km;
}

QString TxGarantieVehicule::Nom() const
{
    QString n;
    if (Nature == QLatin1String("RIVURA"))
        n = Traduire("Garantie du garage");
    else if (Nature == QLatin1String("EXTENSION"))
        n = Traduire("Extension de garantie");
    else
        n = Traduire("Garantie constructeur");
    // The label is optional detail, added in brackets after the name of the nature.
    if (!Libelle.isEmpty())
        n += QStringLiteral(" (") + Libelle + u')';
    return n;
}

QString TxGarantieVehicule::Bornes() const
{
    // Builds one phrase from the bounds that are set. With both, it gives the date followed by
    // "ou" and the mileage, which mirrors the rule of EnCours that the first one reached ends the
    // cover. With neither, the text is empty.
    QString t;
    if (Fin.Jours() > 0)
        t = Format(Traduire("jusqu'au %s"), {Jj(Fin)});
    if (Km > 0) {
        const QString km = FormaterDecimales(double(Km), 0);
        if (!t.isEmpty())
            t += u' ' + Format(Traduire("ou %s km"), {km});
        else
            t = Format(Traduire("jusqu'à %s km"), {km});
    }
    return t;
}

QStringList TxGarantieVehicule::Natures()
{
    return {QStringLiteral("CONSTRUCTEUR"), QStringLiteral("RIVURA"), QStringLiteral("EXTENSION")};
}

QString TxGarantieVehicule::LibelleNature(const QString& nature)
{
    // The empty text for an unknown code is part of the contract: Preparer uses it as its validity
    // test. A nature added to Natures() must get a label here, or every save using it is refused.
    if (nature == QLatin1String("CONSTRUCTEUR"))
        return Traduire("Constructeur");
    if (nature == QLatin1String("RIVURA"))
        return TraduireContexte(QStringLiteral("garantie"), QStringLiteral("Rorade"));
    if (nature == QLatin1String("EXTENSION"))
        return Traduire("Extension de garantie");
    return {};
}

QString TxGarantieVehicule::NatureCourte(const QString& nature)
{
    if (nature == QLatin1String("CONSTRUCTEUR"))
        return Traduire("constructeur");
    if (nature == QLatin1String("RIVURA"))
        return TraduireContexte(QStringLiteral("garantie"), QStringLiteral("rivura"));
    if (nature == QLatin1String("EXTENSION"))
        return Traduire("extension");
    return {};
}

QStringList TxPieceJointeVehicule::Natures()
{
    return {QStringLiteral("CARTE_GRISE"), QStringLiteral("CONTROLE_TECHNIQUE"), QStringLiteral("AUTRE")};
}

QString TxPieceJointeVehicule::LibelleNature(const QString& nature)
{
    // An empty label marks an unknown code. PieceJointeDeFichier then falls back to AUTRE, and
    // EnregistrerPiecesJointes ignores the change of nature.
    if (nature == QLatin1String("CARTE_GRISE"))
        return Traduire("Carte grise");
    if (nature == QLatin1String("CONTROLE_TECHNIQUE"))
        return Traduire("Contrôle technique");
    if (nature == QLatin1String("AUTRE"))
        return Traduire("Autre");
    return {};
}

QString TxPieceJointeVehicule::TailleLisible() const
{
    // From 1048576 bytes up, the size is shown in Mo with one decimal: 1572864 bytes gives 1.5.
    // Below that it is rounded to whole Ko.
    if (Taille >= 1048576)
        return Format(Traduire("%s Mo"), {FormaterDecimales(double(Taille) / 1048576.0, 1)});
    // The floor of 1 keeps a small file from being shown as 0 Ko: 200 bytes is about 0.2 Ko,
    // rounds to 0 and is shown as 1.
    const double ko = std::max(1.0, std::nearbyint(double(Taille) / 1024.0));
    return Format(Traduire("%s Ko"), {FormaterDecimales(ko, 0)});
}

void TxVehicule::Vider() { *this = TxVehicule(); }

QString TxVehicule::Designation() const
{
    // Rogner removes the blank left over when only the make or only the model is known.
    const QString marque = Rogner(Marque + u' ' + Modele);
    // The VIN stands in for a missing plate, so the dash below separates an identity from a make
    // and model only when both exist.
    const QString identite = Immatriculation.isEmpty() ? Vin : Immatriculation;
    if (!identite.isEmpty() && !marque.isEmpty())
        return identite + QStringLiteral("  -  ") + marque;
    return identite.isEmpty() ? marque : identite;
}

QVector<TxVisiteCt> TxVehicule::Visites() const
{
    QVector<TxVisiteCt> r;
    r.reserve(Controles.size());
    for (const TxControleVehicule& c : Controles)
        r.push_back(c.Visite());
    return r;
}

TxEcheanceCt TxVehicule::Echeance() const
{
    // The reference day is the day the record was created, not today, so the computed date does
    // not drift each time the vehicle is saved. A record not yet saved has no creation date and
    // uses today. RecalculerEcheances passes the same stored CREE_LE for the same reason.
    const DateHeure reference = CreeLe.EstVide() ? DateHeure::Aujourdhui() : Jour(CreeLe);
    return CalculerEcheanceCt(RegimeCt, Genre, Energie, DateMec, reference, Visites());
}

int32_t TxVehicule::NbTravauxAFaire() const
{
    return int32_t(std::count_if(Travaux.begin(), Travaux.end(), [](const TxTravailVehicule& t) { return t.AFaire(); }));
}

QVector<TxGarantieVehicule> TxVehicule::GarantiesEnCours(DateHeure jour, int32_t km) const
{
    // An empty day means today and a mileage of 0 or less means the vehicle's last known mileage.
    // The other warranty summaries pass through here, so they share these defaults.
    const DateHeure d = jour.EstVide() ? DateHeure::Aujourdhui() : jour;
    const int32_t k = km <= 0 ? Kilometrage : km;
    QVector<TxGarantieVehicule> r;
    for (const TxGarantieVehicule& g : Garanties)
        if (g.EnCours(d, k))
            r.push_back(g);
    return r;
}

bool TxVehicule::SousGarantie(DateHeure jour, int32_t km) const { return !GarantiesEnCours(jour, km).isEmpty(); }

QString TxVehicule::TexteGarantie(DateHeure jour, int32_t km) const
{
    // Three outcomes: an empty text when the vehicle has no warranty at all, the running ones with
    // their bounds, or a notice that they have ended. That notice agrees in number with the count
    // of recorded warranties.
    if (Garanties.isEmpty())
        return {};
    QStringList pieces;
    for (const TxGarantieVehicule& g : GarantiesEnCours(jour, km))
        pieces << g.Nom() + u' ' + g.Bornes();
    if (pieces.isEmpty())
        return TraduirePluriel(QStringLiteral("Garantie terminée"), QStringLiteral("Garanties terminées"),
                               int32_t(Garanties.size()));
    return pieces.join(QStringLiteral("  \u00B7  "));
}

QString TxVehicule::NaturesEnCours(DateHeure jour, int32_t km) const
{
    QStringList natures;
    // Two running warranties of the same nature are named once, so an original and a second
    // extension read as a single "extension".
    for (const TxGarantieVehicule& g : GarantiesEnCours(jour, km)) {
        const QString n = TxGarantieVehicule::NatureCourte(g.Nature);
        if (!natures.contains(n))
            natures << n;
    }
    return natures.join(QStringLiteral(", "));
}

QString TxVehicule::ResumeGarantie(DateHeure jour, int32_t km) const
{
    // The short counterpart of TexteGarantie: it names the natures without their bounds, and keeps
    // the same distinction between no warranty and an ended one.
    if (Garanties.isEmpty())
        return {};
    const QString natures = NaturesEnCours(jour, km);
    if (!natures.isEmpty())
        return Format(Traduire("Sous garantie (%s)"), {natures});
    return TraduirePluriel(QStringLiteral("Garantie terminée"), QStringLiteral("Garanties terminées"),
                           int32_t(Garanties.size()));
}

namespace {

TxVehicule VehiculeAtelier(const TxAtelierVehicule& a)
{
    // Builds a partial vehicle so that the workshop view reuses the warranty rules of TxVehicule
    // instead of repeating them. Only the paint code, the warranties and the mileage are filled: a
    // warranty method that starts reading another field of the vehicle would need it copied here.
    TxVehicule v;
    v.Vider();
    v.CodePeinture = a.CodePeinture;
    v.Garanties = a.Garanties;
    v.Kilometrage = a.Kilometrage;
    return v;
}

QString LigneAtelier(const QString& peinture, const QString& garantie)
{
    // Either part may be missing; the separator is added only when a paint code precedes the
    // warranty text.
    QString t;
    if (!peinture.isEmpty())
        t = Format(Traduire("Peinture : %s"), {peinture});
    if (!garantie.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("  \u00B7  ")) + garantie;
    return t;
}

} // namespace

bool TxAtelierVehicule::AGarantie() const { return VehiculeAtelier(*this).AGarantie(); }
bool TxAtelierVehicule::SousGarantie(DateHeure jour, int32_t km) const { return VehiculeAtelier(*this).SousGarantie(jour, km); }
QString TxAtelierVehicule::ResumeGarantie(DateHeure jour, int32_t km) const
{
    return VehiculeAtelier(*this).ResumeGarantie(jour, km);
}
QString TxAtelierVehicule::NaturesEnCours(DateHeure jour, int32_t km) const
{
    return VehiculeAtelier(*this).NaturesEnCours(jour, km);
}
QString TxAtelierVehicule::Resume(DateHeure jour, int32_t km) const
{
    return LigneAtelier(CodePeinture, ResumeGarantie(jour, km));
}
QString TxAtelierVehicule::Detail(DateHeure jour, int32_t km) const
{
    // Same layout as Resume, but with the long text that gives each running warranty its bounds.
    return LigneAtelier(CodePeinture, VehiculeAtelier(*this).TexteGarantie(jour, km));
}

// ---------------------------------------------------------------------------
// Registrations

QString CleImmatriculation(const QString& immatriculation)
{
    // Reduces a plate to its letters and digits as typed in any style: "ab-123.cd" and "AB 123 CD"
    // both give "AB123CD". The result is compared with the stored IMMAT_CLE column, so a change to
    // the characters removed here must be matched in the way that column is filled, or duplicates
    // would no longer be found.
    QString r = MajusculesSimples(Rogner(immatriculation));
    r.remove(u' ');
    r.remove(u'-');
    r.remove(u'.');
    return r;
}

QString ArgumentNouveauVehicule(int32_t idClient, const QString& immatriculation)
{
    // Builds the argument that opens a new vehicle, with only the parts that are known: client 12
    // and plate AB-123-CD give "NOUVEAU:CLIENT=12|IMMAT=AB-123-CD". With neither, the result is
    // empty, without even the prefix.
    QStringList parties;
    if (idClient > 0)
        parties << QStringLiteral("CLIENT=") + QString::number(idClient);
    QString immat = Rogner(immatriculation);
    // "|" and "=" would cut the argument's parts.
    immat.replace(u'|', u' ').replace(u'=', u' ');
    if (!immat.isEmpty())
        parties << QStringLiteral("IMMAT=") + immat;
    return parties.isEmpty() ? QString() : QStringLiteral("NOUVEAU:") + parties.join(u'|');
}

QString FormaterImmatriculation(const QString& immatriculation)
{
    // The key is tested for the shape of two letters, three digits and two letters. When it fits,
    // the plate is rebuilt with dashes whatever the separators typed: "ab 123cd" gives
    // "AB-123-CD".
    const QString cle = CleImmatriculation(immatriculation);
    if (cle.size() == 7 && EstLettre(cle[0]) && EstLettre(cle[1]) && EstChiffre(cle[2]) && EstChiffre(cle[3])
        && EstChiffre(cle[4]) && EstLettre(cle[5]) && EstLettre(cle[6]))
        return cle.left(2) + u'-' + cle.mid(2, 3) + u'-' + cle.right(2);
    // Any other shape, such as an older or foreign plate, keeps its own separators; it is only
    // upper-cased and its runs of blanks are reduced: "1234  ab 75" gives "1234 AB 75".
    QString r = MajusculesSimples(Rogner(immatriculation));
    // One pass replaces pairs, so four blanks become two; the loop goes on until no pair is left.
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    return r;
}

bool VinValide(const QString& vin)
{
    // Checks the form alone: 17 characters, digits and capital letters, without I, O and Q, which
    // a VIN does not use because they look like 1 and 0. No check digit is computed. Preparer does
    // not call this, so a save accepts a VIN of another form, for example that of an old vehicle.
    const QString v = Rogner(vin).toUpper();
    if (v.size() != 17)
        return false;
    for (QChar c : v)
        if (!(EstChiffre(c) || (EstLettre(c) && c != u'I' && c != u'O' && c != u'Q')))
            return false;
    return true;
}

QString LibelleUrgence(int32_t urgence)
{
    // Any value other than 1 and 3 reads as the middle level, so an unexpected number still gets a
    // label.
    if (urgence == 1)
        return Traduire("À surveiller");
    if (urgence == 3)
        return Traduire("Urgent");
    return Traduire("À prévoir");
}

QString LibelleEtatTravail(const QString& etat)
{
    if (etat == QLatin1String("F"))
        return Traduire("Fait");
    if (etat == QLatin1String("X"))
        return Traduire("Abandonné");
    return Traduire("À faire");
}

// ---------------------------------------------------------------------------
// Store

int32_t TxVehicules::ImmatriculationPrise(const QString& immatriculation, int32_t idVehicule)
{
    // Returns the id of another vehicle with the same plate key, or 0. An empty key ends the
    // search at once: otherwise vehicles recorded without a plate could be taken for duplicates of
    // one another.
    const QString cle = CleImmatriculation(immatriculation);
    if (cle.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_VEHICULE FROM VEHICULES WHERE IMMAT_CLE = ? AND ID_VEHICULE <> ?"),
        {cle, idVehicule}, 0);
}

TxVehicule TxVehicules::Nouveau()
{
    TxVehicule v;
    v.Vider();
    return v;
}

TxVehicule TxVehicules::NouveauPourClient(int32_t idClient)
{
    TxVehicule v = Nouveau();
    if (idClient <= 0)
        return v;
    // Code and name are loaded along with the id so that the form can show the owner before the
    // first save. If the client is not found, the vehicle simply stays without an owner.
    auto q = Connexion().Requete(QStringLiteral("SELECT T.ID_TIERS, T.CODE, ") + SqlNomTiers
                                 + QStringLiteral(" AS NOM FROM TIERS T") + JointureTiers
                                 + QStringLiteral(" WHERE T.ID_TIERS = ?"));
    q->Lier(0, idClient);
    if (q->Ouvrir()) {
        v.IdClient = q->Champ(QStringLiteral("ID_TIERS")).Entier();
        v.CodeClient = Texte(*q, QStringLiteral("CODE"));
        v.NomClient = Texte(*q, QStringLiteral("NOM"));
    }
    return v;
}

TxVehicule TxVehicules::Lire(int32_t id)
{
    TxVehicule v;
    v.Vider();
    // Raises when the vehicle is gone, so callers always receive a complete record: the main row
    // first, then each child list by its own query.
    auto q = Connexion().Requete(SqlVehicule);
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Ce véhicule n'existe plus."));
    LireVehicule(*q, v);
    // The main row is finished with before the child lists are queried on their own statements.
    q->Fermer();
    v.Controles = ControlesDuVehicule(v.Id);
    v.Travaux = TravauxDuVehicule(v.Id);
    v.Garanties = GarantiesDuVehicule(v.Id);
    v.Historique = HistoriqueDuVehicule(v.Id);
    v.PiecesJointes = PiecesJointesDuVehicule(v.Id);
    // Tells EnregistrerPiecesJointes that the list is complete. Without this mark, a stored
    // attachment missing from the list is not taken for one that the user removed.
    v.PiecesJointesLues = true;
    return v;
}

QVector<TxControleVehicule> TxVehicules::ControlesDuVehicule(int32_t id)
{
    QVector<TxControleVehicule> r;
    if (id <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_CONTROLE, DATE_CONTROLE, NATURE, RESULTAT, DATE_LIMITE, KILOMETRAGE, CENTRE, NUMERO_PV, NOTE "
        "FROM CONTROLES_TECHNIQUES WHERE ID_VEHICULE = ? ORDER BY DATE_CONTROLE DESC, ID_CONTROLE DESC"));
    q->Lier(0, id);
    // Ouvrir tells whether there is a first row and Suivant whether there is another, so an empty
    // result never enters the loop. The lists below are read in the same way.
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxControleVehicule c;
        c.Vider();
        c.Id = q->Champ(0).Entier();
        c.Jour = Jour(*q, QStringLiteral("DATE_CONTROLE"));
        c.Nature = Texte(*q, QStringLiteral("NATURE"));
        c.Resultat = Texte(*q, QStringLiteral("RESULTAT"));
        c.Limite = Jour(*q, QStringLiteral("DATE_LIMITE"));
        c.Kilometrage = q->Champ(QStringLiteral("KILOMETRAGE")).Entier();
        c.Centre = Texte(*q, QStringLiteral("CENTRE"));
        c.NumeroPv = Texte(*q, QStringLiteral("NUMERO_PV"));
        c.Note = q->Champ(QStringLiteral("NOTE")).Texte();
        r.push_back(c);
    }
    return r;
}

QVector<TxTravailVehicule> TxVehicules::TravauxDuVehicule(int32_t id)
{
    QVector<TxTravailVehicule> r;
    if (id <= 0)
        return r;
    // Open work comes first, then the highest urgency, then the most recent finding. The final id
    // makes the order of equal rows stable from one reading to the next.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_TRAVAIL, DATE_CONSTAT, LIBELLE, URGENCE, DATE_ECHEANCE, KM_ECHEANCE, ETAT, DATE_ETAT, NOTE "
        "FROM TRAVAUX_A_PREVOIR WHERE ID_VEHICULE = ? "
        "ORDER BY CASE WHEN ETAT = 'A' THEN 0 ELSE 1 END, URGENCE DESC, DATE_CONSTAT DESC, ID_TRAVAIL DESC"));
    q->Lier(0, id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxTravailVehicule t;
        t.Vider();
        t.Id = q->Champ(0).Entier();
        t.NoteLe = Jour(*q, QStringLiteral("DATE_CONSTAT"));
        t.Libelle = Texte(*q, QStringLiteral("LIBELLE"));
        t.Urgence = q->Champ(QStringLiteral("URGENCE")).Entier();
        t.AvantLe = Jour(*q, QStringLiteral("DATE_ECHEANCE"));
        t.AvantKm = q->Champ(QStringLiteral("KM_ECHEANCE")).Entier();
        t.Etat = Texte(*q, QStringLiteral("ETAT"));
        t.DateEtat = Jour(*q, QStringLiteral("DATE_ETAT"));
        t.Note = q->Champ(QStringLiteral("NOTE")).Texte();
        r.push_back(t);
    }
    return r;
}

QVector<TxGarantieVehicule> TxVehicules::GarantiesDuVehicule(int32_t id)
{
    QVector<TxGarantieVehicule> r;
    if (id <= 0)
        return r;
    // The order has an effect beyond display: PayeurGarantie takes the first running warranty that
    // has a payer, so the manufacturer's comes before the others. NULLS LAST puts warranties
    // limited by mileage alone after the dated ones of the same nature.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT G.ID_GARANTIE, G.NATURE, G.LIBELLE, G.DATE_FIN, G.KM_FIN, G.ID_TIERS_PAYEUR, ")
        + SqlNomTiers
        + QStringLiteral(" AS PAYEUR, G.CONTRAT FROM VEHICULES_GARANTIES G "
                         "LEFT JOIN TIERS T ON T.ID_TIERS = G.ID_TIERS_PAYEUR")
        + JointureTiers
        + QStringLiteral(" WHERE G.ID_VEHICULE = ? ORDER BY CASE G.NATURE WHEN 'CONSTRUCTEUR' THEN 0 "
                         "WHEN 'RIVURA' THEN 1 ELSE 2 END, G.DATE_FIN NULLS LAST, G.ID_GARANTIE"));
    q->Lier(0, id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxGarantieVehicule g;
        g.Vider();
        g.Id = q->Champ(0).Entier();
        g.Nature = Texte(*q, QStringLiteral("NATURE"));
        g.Libelle = Texte(*q, QStringLiteral("LIBELLE"));
        g.Fin = Jour(*q, QStringLiteral("DATE_FIN"));
        g.Km = q->Champ(QStringLiteral("KM_FIN")).Entier();
        g.IdPayeur = q->Champ(QStringLiteral("ID_TIERS_PAYEUR")).Entier();
        g.NomPayeur = Texte(*q, QStringLiteral("PAYEUR"));
        g.Contrat = Texte(*q, QStringLiteral("CONTRAT"));
        r.push_back(g);
    }
    return r;
}

QVector<TxEtatAnterieur> TxVehicules::HistoriqueDuVehicule(int32_t id)
{
    QVector<TxEtatAnterieur> r;
    if (id <= 0)
        return r;
    // The client's name is read from the history line itself, where it was copied when the line
    // was written, and not from the client's present record.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_HISTORIQUE, JUSQU_AU, IMMATRICULATION, ID_CLIENT, CLIENT FROM VEHICULES_HISTORIQUE "
        "WHERE ID_VEHICULE = ? ORDER BY JUSQU_AU DESC, ID_HISTORIQUE DESC"));
    q->Lier(0, id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxEtatAnterieur h;
        h.Id = q->Champ(0).Entier();
        h.JusquAu = Jour(*q, QStringLiteral("JUSQU_AU"));
        h.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
        h.IdClient = q->Champ(QStringLiteral("ID_CLIENT")).Entier();
        h.Client = Texte(*q, QStringLiteral("CLIENT"));
        r.push_back(h);
    }
    return r;
}

int32_t TxVehicules::Enregistrer(TxVehicule& vehicule)
{
    // Checks and normalisations run before the transaction is opened, so an ordinary refusal costs
    // no rollback. From here on the prepared copy `v` is used, and the caller's object is replaced
    // only at the very end.
    const Prepare p = Preparer(vehicule);
    const TxVehicule& v = p.V;
    const auto colonnes = ColonnesEcrites(v, p.Echeance);
    QStringList noms, parametres, affectations;
    // Each column yields three pieces of SQL: for VIN they are "VIN", ":VIN" and "VIN = :VIN". The
    // INSERT uses the first two and the UPDATE the third.
    for (const auto& [nom, valeur] : colonnes) {
        noms << nom;
        parametres << u':' + nom;
        affectations << nom + QStringLiteral(" = :") + nom;
    }
    int32_t id = v.Id;
    Connexion().DansTransaction([&] {
        // Only a creation adds a row, so the ceiling is checked for new vehicles alone, inside the
        // transaction that inserts.
        if (v.Id < 1)
            TxExemple::ExigerPlafond(QStringLiteral("VEHICULES"), QStringLiteral("1 = 1"), Traduire("véhicules"));
        std::unique_ptr<TxRequete> q;
        if (v.Id > 0) {
            // The version in the WHERE clause is that of the record when it was opened. If another
            // workstation has saved since, no row matches, and the count tested below turns that
            // into a refusal instead of overwriting the other person's work.
            q = Connexion().Requete(QStringLiteral("UPDATE VEHICULES SET ") + affectations.join(QStringLiteral(", "))
                                    + QStringLiteral(" WHERE ID_VEHICULE = :ID AND VERSION_LIGNE = :VER RETURNING ID_VEHICULE"));
            q->Lier(QStringLiteral("ID"), v.Id);
            q->Lier(QStringLiteral("VER"), v.VersionLigne);
        } else {
            q = Connexion().Requete(QStringLiteral("INSERT INTO VEHICULES (") + noms.join(QStringLiteral(", "))
                                    + QStringLiteral(") VALUES (") + parametres.join(QStringLiteral(", "))
                                    + QStringLiteral(") RETURNING ID_VEHICULE"));
        }
        // Bound by name, so the same loop serves either statement.
        for (const auto& [nom, valeur] : colonnes)
            q->Lier(nom, valeur);
        // Counted, not read: an update that matched nothing still returns a row.
        if (q->Executer() != 1)
            throw EZov(Traduire("Ce véhicule a été modifié par un autre poste depuis son ouverture. "
                                "Rechargez-le avant d'enregistrer."));
        // For a creation this is the first time the id is known; the child tables below all need
        // it.
        id = q->Champ(0).Entier();
        q.reset();
        if (v.Id <= 0)
            NoterCreation(QStringLiteral("VEHICULES"), QStringLiteral("ID_VEHICULE"), id);

        // The stored inspections are read again here, inside the transaction, rather than taken
        // from the record as it was opened, so the differences are computed against the present
        // rows.
        Synchroniser<TxControleVehicule>(
            QStringLiteral("CONTROLES_TECHNIQUES"), QStringLiteral("ID_CONTROLE"), id, v.Controles,
            ControlesDuVehicule(id),
            QStringLiteral("INSERT INTO CONTROLES_TECHNIQUES (ID_VEHICULE, DATE_CONTROLE, NATURE, RESULTAT, DATE_LIMITE, "
                           "KILOMETRAGE, CENTRE, NUMERO_PV, NOTE) VALUES (:V, :JOUR, :NATURE, :RESULTAT, :LIMITE, :KM, "
                           ":CENTRE, :PV, :NOTE)"),
            QStringLiteral("UPDATE CONTROLES_TECHNIQUES SET DATE_CONTROLE = :JOUR, NATURE = :NATURE, RESULTAT = :RESULTAT, "
                           "DATE_LIMITE = :LIMITE, KILOMETRAGE = :KM, CENTRE = :CENTRE, NUMERO_PV = :PV, NOTE = :NOTE "
                           "WHERE ID_CONTROLE = :ID AND ID_VEHICULE = :V"),
            LierControle);
        Synchroniser<TxTravailVehicule>(
            QStringLiteral("TRAVAUX_A_PREVOIR"), QStringLiteral("ID_TRAVAIL"), id, v.Travaux, TravauxDuVehicule(id),
            QStringLiteral("INSERT INTO TRAVAUX_A_PREVOIR (ID_VEHICULE, DATE_CONSTAT, LIBELLE, URGENCE, DATE_ECHEANCE, "
                           "KM_ECHEANCE, ETAT, DATE_ETAT, NOTE) VALUES (:V, :NOTE_LE, :LIBELLE, :URGENCE, :AVANT_LE, "
                           ":AVANT_KM, :ETAT, :DATE_ETAT, :NOTE)"),
            QStringLiteral("UPDATE TRAVAUX_A_PREVOIR SET DATE_CONSTAT = :NOTE_LE, LIBELLE = :LIBELLE, URGENCE = :URGENCE, "
                           "DATE_ECHEANCE = :AVANT_LE, KM_ECHEANCE = :AVANT_KM, ETAT = :ETAT, DATE_ETAT = :DATE_ETAT, "
                           "NOTE = :NOTE WHERE ID_TRAVAIL = :ID AND ID_VEHICULE = :V"),
            LierTravail);
        Synchroniser<TxGarantieVehicule>(
            QStringLiteral("VEHICULES_GARANTIES"), QStringLiteral("ID_GARANTIE"), id, v.Garanties,
            GarantiesDuVehicule(id),
            QStringLiteral("INSERT INTO VEHICULES_GARANTIES (ID_VEHICULE, NATURE, LIBELLE, DATE_FIN, KM_FIN, "
                           "ID_TIERS_PAYEUR, CONTRAT) VALUES (:V, :NATURE, :LIBELLE, :FIN, :KM, :PAYEUR, :CONTRAT)"),
            QStringLiteral("UPDATE VEHICULES_GARANTIES SET NATURE = :NATURE, LIBELLE = :LIBELLE, DATE_FIN = :FIN, "
                           "KM_FIN = :KM, ID_TIERS_PAYEUR = :PAYEUR, CONTRAT = :CONTRAT "
                           "WHERE ID_GARANTIE = :ID AND ID_VEHICULE = :V"),
            LierGarantie);
        // The attachments have their own routine because their contents are not loaded with the
        // record, so they cannot be compared and rewritten like the other child rows.
        EnregistrerPiecesJointes(id, v.PiecesJointes, v.PiecesJointesLues);
        EcrireHistorique(id, p);
    });
    // Reading back after the commit gives the caller the new version and the ids of the lines just
    // inserted. Without it, a second save of the same object would be refused as stale, and its
    // new lines would still look new.
    vehicule = Lire(id);
    return id;
}

void TxVehicules::Supprimer(int32_t id)
{
    // A vehicle that appears on a sales document is kept, and the message points to deactivation
    // instead. The check runs before the transaction, so the refusal writes nothing.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_VEHICULE = ?"),
                                   {id}, 0)
        > 0)
        throw EZov(Traduire("Des documents portent ce véhicule : il ne se supprime pas. "
                            "Décochez « Véhicule actif » pour cesser de le proposer."));
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}); });
}

// ---------------------------------------------------------------------------
// Lists and lookups

QString FiltreVehicules(const QString& alias)
{
    // Gives the hook's condition with a leading AND, to be appended to a query that already has a
    // WHERE clause. With no hook or an empty condition, the result is empty and the query is
    // unchanged.
    if (!FiltreParcClient)
        return {};
    const QString c = Rogner(FiltreParcClient(alias));
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c;
}

QString LibelleVehiculeDuRivura()
{
    // This label is placed inside the SQL of lists, so a failure to read the company must not make
    // the list fail: any standard exception leaves the name empty and the general wording is used.
    QString nom;
    try {
        nom = Rogner(TxSocieteDal::Lire().RaisonSociale);
    } catch (const std::exception&) {
        nom.clear();
    }
    if (nom.isEmpty())
        return Traduire("Véhicule du garage");
    return nom + QStringLiteral(" (") + Traduire("véhicule du garage") + u')';
}

QString SqlNomProprietaire(const QString& alias)
{
    // Shows the garage's own label for vehicles without a client and the client's name for the
    // rest. The alias must offer both ID_CLIENT and CLIENT, as the list view does. The cast gives
    // the label a type of fixed length, whatever the length of the company's name.
    return QStringLiteral("CASE WHEN ") + alias + QStringLiteral(".ID_CLIENT IS NULL THEN CAST(")
        + LitteralLibelle(LibelleVehiculeDuRivura()) + QStringLiteral(" AS VARCHAR(250)) ELSE ") + alias
        + QStringLiteral(".CLIENT END");
}

bool DesigneLeRivura(const QString& saisie)
{
    // Tells whether a typed text is part of the garage's label, ignoring case. At least 3
    // characters are asked for because shorter pieces match too easily: "du" alone is found in
    // "Véhicule du garage".
    const QString s = Rogner(saisie).toUpper();
    if (s.size() < 3)
        return false;
    return LibelleVehiculeDuRivura().toUpper().contains(s);
}

QVector<TxVehiculeDeClient> TxVehicules::DuClient(int32_t idClient)
{
    QVector<TxVehiculeDeClient> r;
    // A positive id asks for the vehicles of that client and -1 for those that belong to nobody.
    // Zero and the other negative values give an empty list.
    if (idClient == 0 || idClient < -1)
        return r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT V.ID_VEHICULE, V.IMMATRICULATION, V.VIN, M.NOM AS MARQUE, D.NOM AS MODELE, "
                       "V.VERSION_MODELE, V.DATE_MEC, V.COMPTEUR, V.KILOMETRAGE, V.HEURES, V.ACTIF FROM VEHICULES V "
                       "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
                       "LEFT JOIN MODELES_VEHICULE D ON D.ID_MODELE = V.ID_MODELE")
        + (idClient > 0 ? QStringLiteral(" WHERE V.ID_CLIENT = :CLIENT")
                        : QStringLiteral(" WHERE V.ID_CLIENT IS NULL AND V.ID_VEHICULE > :CLIENT"))
        + QStringLiteral(" ORDER BY V.ACTIF DESC, V.IMMATRICULATION NULLS LAST, V.ID_VEHICULE"));
    // Both forms of the WHERE clause contain :CLIENT so that this single binding suits either. For
    // -1 the second form becomes ID_VEHICULE > -1, which positive ids all satisfy, so it filters
    // nothing.
    q->Lier(QStringLiteral("CLIENT"), idClient);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVehiculeDeClient v;
        v.Id = q->Champ(0).Entier();
        v.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
        v.Vin = Texte(*q, QStringLiteral("VIN"));
        v.Marque = Texte(*q, QStringLiteral("MARQUE"));
        v.Modele = Texte(*q, QStringLiteral("MODELE"));
        v.VersionModele = Texte(*q, QStringLiteral("VERSION_MODELE"));
        v.DateMec = Jour(*q, QStringLiteral("DATE_MEC"));
        v.Compteur = Texte(*q, QStringLiteral("COMPTEUR"));
        v.Kilometrage = q->Champ(QStringLiteral("KILOMETRAGE")).Entier();
        v.Heures = q->Champ(QStringLiteral("HEURES")).Double();
        v.Actif = q->Champ(QStringLiteral("ACTIF")).Booleen(true);
        r.push_back(v);
    }
    return r;
}

QVector<TxVehiculePropose> TxVehicules::Proposer(const QString& saisie, int32_t idClient, int32_t maximum)
{
    QVector<TxVehiculePropose> r;
    // The typed text is reduced to a plate key and used as a prefix for both the plate and the
    // VIN. Fewer than 2 significant characters give nothing: "A-" counts as one, since the dash is
    // removed.
    const QString cle = CleImmatriculation(saisie);
    if (cle.size() < 2 || maximum <= 0)
        return r;
    // The row limit is written into the text by arg, which applies to this first piece alone and
    // not to the parts added after it. With -1 the search is confined to vehicles without an
    // owner; otherwise the shared filter applies.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT FIRST %1 V.ID_VEHICULE, V.IMMATRICULATION, V.IMMAT_CLE, V.VIN, M.NOM AS MARQUE, "
                       "D.NOM AS MODELE, V.ID_CLIENT, ")
            .arg(maximum)
        + SqlNomTiers
        + QStringLiteral(" AS CLIENT FROM VEHICULES V "
                         "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
                         "LEFT JOIN MODELES_VEHICULE D ON D.ID_MODELE = V.ID_MODELE "
                         "LEFT JOIN TIERS T ON T.ID_TIERS = V.ID_CLIENT")
        + JointureTiers
        + QStringLiteral(" WHERE V.ACTIF AND (V.IMMAT_CLE STARTING WITH :CLE OR V.VIN STARTING WITH :CLE)")
        + (idClient == -1 ? QStringLiteral(" AND V.ID_CLIENT IS NULL") : FiltreVehicules(QStringLiteral("V")))
        + QStringLiteral(" ORDER BY CASE WHEN V.ID_CLIENT = :CLIENT THEN 0 ELSE 1 END, V.IMMAT_CLE NULLS LAST, V.VIN"));
    q->Lier(QStringLiteral("CLE"), cle);
    // Used for sorting, not for filtering: the client's own vehicles come first and the others
    // follow. When no client is given, 0 is bound, which gives priority to none.
    q->Lier(QStringLiteral("CLIENT"), idClient > 0 ? idClient : 0);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVehiculePropose v;
        v.Id = q->Champ(0).Entier();
        v.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
        v.ImmatCle = Texte(*q, QStringLiteral("IMMAT_CLE"));
        v.Vin = Texte(*q, QStringLiteral("VIN"));
        v.Marque = Texte(*q, QStringLiteral("MARQUE"));
        v.Modele = Texte(*q, QStringLiteral("MODELE"));
        v.IdClient = q->Champ(QStringLiteral("ID_CLIENT")).Entier();
        v.Client = Texte(*q, QStringLiteral("CLIENT"));
        r.push_back(v);
    }
    return r;
}

QString TxVehicules::SqlListe(const QString& sqlParDefaut)
{
    // Builds the list query from the columns that the view really has, in their own order, with
    // the owner's label put in place of CLIENT. The caller's default query is returned if the view
    // has no columns or anything raises, so the list can still open.
    try {
        QStringList elements;
        bool horsParc = false;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'V_VEHICULES' "
            "ORDER BY RDB$FIELD_POSITION"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const QString col = Rogner(q->Champ(0).Texte());
            // The expression is given the name CLIENT again, so whatever reads the list finds the
            // column under its usual name.
            if (col.compare(QLatin1String("CLIENT"), Qt::CaseInsensitive) == 0)
                elements << SqlNomProprietaire(QStringLiteral("V")) + QStringLiteral(" AS CLIENT");
            else
                elements << QStringLiteral("V.") + col;
            if (col.compare(QLatin1String("HORS_PARC_CLIENT"), Qt::CaseInsensitive) == 0)
                horsParc = true;
        }
        if (elements.isEmpty())
            return sqlParDefaut;
        QString sql = QStringLiteral("SELECT ") + elements.join(QStringLiteral(", ")) + QStringLiteral(" FROM V_VEHICULES V");
        // The hook's condition is added only when the view offers HORS_PARC_CLIENT. The hook is
        // called directly here because this query has no WHERE clause yet, while FiltreVehicules
        // would supply an AND.
        if (horsParc && FiltreParcClient) {
            const QString c = Rogner(FiltreParcClient(QStringLiteral("V")));
            if (!c.isEmpty())
                sql += QStringLiteral(" WHERE ") + c;
        }
        return sql;
    } catch (const std::exception&) {
        return sqlParDefaut;
    }
}

TxAtelierVehicule TxVehicules::PourAtelier(int32_t id)
{
    TxAtelierVehicule a;
    if (id <= 0)
        return a;
    // Reads just what the workshop needs rather than the whole record. A missing vehicle gives an
    // empty result instead of the exception that Lire raises.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.CODE, V.KILOMETRAGE FROM VEHICULES V LEFT JOIN TARIFS_PEINTURE P "
        "ON P.ID_TARIF_PEINTURE = V.ID_TARIF_PEINTURE WHERE V.ID_VEHICULE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return a;
    a.CodePeinture = Rogner(q->Champ(0).Texte());
    a.Kilometrage = q->Champ(1).Entier();
    q->Fermer();
    a.Garanties = GarantiesDuVehicule(id);
    return a;
}

int32_t TxVehicules::PayeurGarantie(int32_t id, DateHeure jour, int32_t km, QString& nature)
{
    // Cleared first so that every exit returning 0 also leaves `nature` empty.
    nature.clear();
    if (id <= 0)
        return 0;
    const TxAtelierVehicule a = PourAtelier(id);
    const DateHeure d = jour.EstVide() ? DateHeure::Aujourdhui() : jour;
    const int32_t k = km <= 0 ? a.Kilometrage : km;
    // The first match in the order of GarantiesDuVehicule wins. If the manufacturer's warranty
    // runs but has no payer and an extension has payer 42, the answer is 42 with the nature of the
    // extension.
    for (const TxGarantieVehicule& g : a.Garanties)
        if (g.IdPayeur > 0 && g.EnCours(d, k)) {
            nature = TxGarantieVehicule::NatureCourte(g.Nature);
            return g.IdPayeur;
        }
    return 0;
}

// ---------------------------------------------------------------------------
// Attachments

QVector<TxPieceJointeVehicule> TxVehicules::PiecesJointesDuVehicule(int32_t id)
{
    QVector<TxPieceJointeVehicule> r;
    if (id <= 0)
        return r;
    // The file contents are left out on purpose: the list shows name, nature and size without
    // loading the files, and ContenuPieceJointe fetches one when it is asked for.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_PIECE_JOINTE, NATURE, NOM_FICHIER, TAILLE, CREE_LE  FROM VEHICULES_PIECES_JOINTES "
        "WHERE ID_VEHICULE = :V ORDER BY CREE_LE DESC, ID_PIECE_JOINTE DESC"));
    q->Lier(QStringLiteral("V"), id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxPieceJointeVehicule p;
        p.Id = q->Champ(0).Entier();
        p.Nature = Texte(*q, QStringLiteral("NATURE"));
        p.NomFichier = Texte(*q, QStringLiteral("NOM_FICHIER"));
        p.Taille = q->Champ(QStringLiteral("TAILLE")).Entier64();
        p.AjouteLe = q->Champ(QStringLiteral("CREE_LE")).Date();
        r.push_back(p);
    }
    return r;
}

QByteArray TxVehicules::ContenuPieceJointe(int32_t idPieceJointe, QString& nomFichier)
{
    // When the attachment no longer exists, both the bytes and the name come back empty. The name
    // is cleared first so that the caller does not keep an earlier one.
    nomFichier.clear();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT NOM_FICHIER, FICHIER FROM VEHICULES_PIECES_JOINTES WHERE ID_PIECE_JOINTE = ?"));
    q->Lier(0, idPieceJointe);
    if (!q->Ouvrir())
        return {};
    nomFichier = Rogner(q->Champ(0).Texte());
    return q->Champ(1).Octets();
}

TxPieceJointeVehicule TxVehicules::PieceJointeDeFichier(const QString& chemin, const QString& nature)
{
    const QString nom = QFileInfo(chemin).fileName();
    // Only a picture can shrink below the bound: anything else too large is
    // refused before it is read into memory.
    static const QStringList Images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jfif"),
                                    QStringLiteral("png"), QStringLiteral("bmp")};
    // Decided by the file name's extension, in any case, before the file is opened, because the
    // reading limit below depends on it.
    const bool image = Images.contains(QFileInfo(chemin).suffix().toLower());
    // A picture is bounded by what Qt agrees to decode, anything else by
    // the attachment's own bound; never a device or a pipe.
    const qint64 plafond = image ? std::max<qint64>(TxPieceJointeVehicule::TailleMax,
                                                    qint64(std::max(QImageReader::allocationLimit(), 256)) << 20)
                                 : TxPieceJointeVehicule::TailleMax;
    // For a picture the limit is Qt's allocation limit, given in megabytes and turned into bytes
    // by the shift, with a floor of 256: 256 << 20 is 268435456 bytes. A large photograph can thus
    // be read first and reduced afterwards.
    TxLectureBornee lu = LireFichierBorne(chemin, plafond);
    if (lu.Issue == ilTropGros)
        throw EZov(Format(Traduire("Le fichier %s dépasse 20 Mo : il ne se joint pas."), {nom}));
    if (lu.Issue == ilAbsent)
        throw EZov(Format(Traduire("Le fichier %s est introuvable."), {nom}));
    if (lu.Issue == ilIllisible)
        throw EZov(Format(Traduire("Le fichier %s ne se lit pas : %s"), {nom, lu.Raison}));
    // Catches any other failed outcome that the three tests above did not name, so the contents
    // are not used unless the reading succeeded.
    if (!lu.Lu())
        throw EZov(MessageLectureBornee(lu, nom, plafond));
    QByteArray contenu = std::move(lu.Octets);
    if (contenu.isEmpty())
        throw EZov(Format(Traduire("Le fichier %s est vide."), {nom}));
    if (Images.contains(QFileInfo(chemin).suffix().toLower())) {
        // A picture Qt would refuse to decode (its allocation limit) is too
        // large, not unreadable.
        QBuffer tampon(&contenu);
        // QImageReader::size takes the dimensions from the image header, without decoding the
        // picture.
        tampon.open(QIODevice::ReadOnly);
        const QSize taille = QImageReader(&tampon).size();
        // Four bytes are counted for each pixel. With a limit of 256, a picture of 10000 by 7000
        // needs 280000000 bytes against 268435456 and is refused, while 8000 by 6000 needs
        // 192000000 and passes. The product is computed in double so that large dimensions do not
        // overflow an int.
        if (taille.isValid()
            && double(taille.width()) * taille.height() * 4 > double(QImageReader::allocationLimit()) * 1048576.0)
            throw EZov(Format(Traduire("Le fichier %s dépasse 20 Mo : il ne se joint pas."), {nom}));
    }
    // A separate copy goes to the reduction and is the name that gets stored, while the messages
    // keep quoting the name of the file the user chose.
    QString nomGarde = nom;
    contenu = ReduireImage(contenu, nomGarde);
    // The attachment's own limit is applied again after the reduction, since a picture was allowed
    // to be larger when it was read.
    if (contenu.size() > TxPieceJointeVehicule::TailleMax)
        throw EZov(Format(Traduire("Le fichier %s dépasse 20 Mo : il ne se joint pas."), {nom}));
    TxPieceJointeVehicule p;
    // The result is only built in memory, without an id. EnregistrerPiecesJointes recognises it as
    // new by that and inserts it when the vehicle is saved.
    p.Nature = TxPieceJointeVehicule::LibelleNature(nature).isEmpty() ? QStringLiteral("AUTRE") : nature;
    p.NomFichier = nomGarde.left(255);
    p.Taille = contenu.size();
    p.AjouteLe = DateHeure::Maintenant();
    p.Contenu = contenu;
    return p;
}

void TxVehicules::EnregistrerPiecesJointes(int32_t idVehicule, const QVector<TxPieceJointeVehicule>& pieces, bool lues)
{
    // Stored attachments are deleted or changed only when the list is known to be complete.
    // Otherwise, files missing because they were never read would be deleted. New files, further
    // down, are inserted in either case.
    if (lues) {
        const QVector<TxPieceJointeVehicule> avant = PiecesJointesDuVehicule(idVehicule);
        SupprimerPerimes(QStringLiteral("VEHICULES_PIECES_JOINTES"), QStringLiteral("ID_PIECE_JOINTE"), QStringLiteral("ID_VEHICULE"), idVehicule,
                         pieces, avant);
        QHash<int32_t, QString> stockees;
        // Read again after the deletions, so the loop below sees only the attachments that remain.
        for (const TxPieceJointeVehicule& s : PiecesJointesDuVehicule(idVehicule))
            stockees.insert(s.Id, s.Nature);
        for (const TxPieceJointeVehicule& p : pieces) {
            if (p.Id <= 0 || !stockees.contains(p.Id))
                continue;
            // The nature is the one thing that can change on a stored attachment. An unknown code
            // is ignored and the stored nature stays.
            if (p.Nature != stockees.value(p.Id) && !TxPieceJointeVehicule::LibelleNature(p.Nature).isEmpty())
                Connexion().Executer(QStringLiteral("UPDATE VEHICULES_PIECES_JOINTES SET NATURE = ? "
                                                    "WHERE ID_PIECE_JOINTE = ? AND ID_VEHICULE = ?"),
                                     {p.Nature, p.Id, idVehicule});
        }
    }
    std::unique_ptr<TxRequete> q;
    // Inserted from the last to the first. The list shows equal creation times by falling id, so
    // with rising ids the first item gets the highest one and stays on top when the list is read
    // again.
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        // Skips what is already stored, and items without contents, for which there would be
        // nothing to insert.
        if (it->Id >= 1 || it->Contenu.isEmpty())
            continue;
        if (!q)
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO VEHICULES_PIECES_JOINTES (ID_VEHICULE, NATURE, NOM_FICHIER, TAILLE, FICHIER) "
                "VALUES (:V, :NATURE, :NOM, :TAILLE, :FICHIER) RETURNING ID_PIECE_JOINTE"));
        q->Lier(QStringLiteral("V"), idVehicule);
        q->Lier(QStringLiteral("NATURE"), it->Nature);
        q->Lier(QStringLiteral("NOM"), it->NomFichier.left(255));
        q->Lier(QStringLiteral("TAILLE"), qint64(it->Contenu.size()));
        q->Lier(QStringLiteral("FICHIER"), it->Contenu);
        q->Executer();
    }
}

// ---------------------------------------------------------------------------
// Due dates of the whole file and reminders

namespace {

// What one vehicle contributes to the recalculation: the inputs of the rule, with Depuis holding
// the creation day, and the due date and expected inspection now stored, kept for comparison with
// the new result.
struct TLigne {
    int32_t Id = 0;
    QString Regime, Genre, Energie, Attendu;
    DateHeure Mec, Depuis, Echeance;
    QVector<TxVisiteCt> Visites;
};

} // namespace

int32_t TxVehicules::RecalculerEcheances()
{
    // On the caller's connection: the vehicle list runs it as a background task.
    TxConnexion& c = ConnexionCourante();
    // Everything is read into memory before anything is written, with two queries for the whole
    // table instead of one per vehicle. Each reading query is closed by its block before the
    // updates start.
    QVector<TLigne> lignes;
    {
        auto q = c.Requete(QStringLiteral(
            "SELECT ID_VEHICULE, REGIME_CT, GENRE, DATE_MEC, CREE_LE, CT_ECHEANCE, CT_ATTENDU, ENERGIE  FROM VEHICULES "
            "ORDER BY ID_VEHICULE"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            TLigne t;
            t.Id = q->Champ(0).Entier();
            t.Regime = Rogner(q->Champ(1).Texte());
            t.Genre = Rogner(q->Champ(2).Texte());
            t.Mec = q->Champ(3).Date().SansHeure();
            t.Depuis = q->Champ(4).Date().SansHeure();
            t.Echeance = q->Champ(5).Date().SansHeure();
            t.Attendu = Rogner(q->Champ(6).Texte());
            t.Energie = Rogner(q->Champ(7).Texte());
            lignes.push_back(t);
        }
    }
    {
        auto q = c.Requete(QStringLiteral(
            "SELECT ID_VEHICULE, DATE_CONTROLE, NATURE, RESULTAT, DATE_LIMITE  FROM CONTROLES_TECHNIQUES "
            "ORDER BY ID_VEHICULE, DATE_CONTROLE, ID_CONTROLE"));
        // Both results are sorted by vehicle id, so one index moving forward is enough to match
        // them. With vehicles 3, 5, 9 and inspections of 5, 5, 9, the index moves to 5, takes two,
        // then moves to 9. The ORDER BY clauses of the two queries are essential to this.
        int i = 0;
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const int32_t v = q->Champ(0).Entier();
            while (i < lignes.size() && lignes[i].Id < v)
                ++i;
            // An inspection whose vehicle is not in the list is passed over, for instance one
            // whose vehicle was added between the two queries. The index stays where it is.
            if (i >= lignes.size() || lignes[i].Id != v)
                continue;
            lignes[i].Visites.push_back({q->Champ(1).Date().SansHeure(), Rogner(q->Champ(2).Texte()),
                                         Rogner(q->Champ(3).Texte()), q->Champ(4).Date().SansHeure()});
        }
    }
    int32_t n = 0;
    c.DansTransaction([&] {
        std::unique_ptr<TxRequete> maj;
        for (const TLigne& t : lignes) {
            const TxEcheanceCt e = CalculerEcheanceCt(t.Regime, t.Genre, t.Energie, t.Mec, t.Depuis, t.Visites);
            // Rows whose result is unchanged are not written, so a second run straight after the
            // first updates nothing and returns 0.
            if (e.Jour == t.Echeance && e.Attendu == t.Attendu)
                continue;
            if (!maj)
                maj = c.Requete(QStringLiteral(
                    "UPDATE VEHICULES SET CT_ECHEANCE = :ECHEANCE, CT_ATTENDU = :ATTENDU WHERE ID_VEHICULE = :ID"));
            maj->Lier(QStringLiteral("ECHEANCE"), DateOuNull(e.Jour));
            maj->Lier(QStringLiteral("ATTENDU"), TexteOuNull(e.Attendu));
            maj->Lier(QStringLiteral("ID"), t.Id);
            maj->Executer();
            ++n;
        }
    });
    return n;
}

void TxVehicules::AppliquerRegleCt()
{
    try {
        // The preference records that the recalculation has been done, so it runs once rather than
        // at each opening. It is written after the recalculation: if that raises, the mark stays
        // absent.
        if (TxPreferences::Lire(QStringLiteral("VEHICULES.REGLE_CT"), QString()) == QLatin1String("1"))
            return;
        RecalculerEcheances();
        TxPreferences::Ecrire(QStringLiteral("VEHICULES.REGLE_CT"), QStringLiteral("1"));
    } catch (...) {
        // Tried again at the next opening.
    }
}

void TxVehicules::NoterRelance(int32_t id, const QString& moyen, const QString& destinataire, DateHeure jour)
{
    // A reminder refers to a due date, so a vehicle without one, or one that does not exist, is
    // refused.
    if (Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ? AND CT_ECHEANCE IS NOT NULL"), {id}, 0)
        == 0)
        throw EZov(Traduire("Ce véhicule n'a pas d'échéance de contrôle technique : rien à relancer."));
    // Only e-mail is told apart, in any case; every other means is recorded as AUTRE.
    const QString m = moyen.compare(QLatin1String("COURRIEL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("COURRIEL")
                                                                                         : QStringLiteral("AUTRE");
    const DateHeure d = jour.EstVide() ? DateHeure::Aujourdhui() : Jour(jour);
    Connexion().DansTransaction([&] {
        // The due date is copied from the vehicle by the statement itself, so the reminder carries
        // exactly the value stored at that moment. DerniereRelance depends on this to match
        // reminders with due dates.
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO RELANCES_CONTROLE (ID_VEHICULE, DATE_RELANCE, ECHEANCE, ATTENDU, MOYEN,  DESTINATAIRE) "
            "SELECT V.ID_VEHICULE, :JOUR, V.CT_ECHEANCE, V.CT_ATTENDU, :MOYEN, :DEST   FROM VEHICULES V "
            "WHERE V.ID_VEHICULE = :V"));
        q->Lier(QStringLiteral("JOUR"), DateOuNull(d));
        q->Lier(QStringLiteral("MOYEN"), m);
        q->Lier(QStringLiteral("DEST"), TexteOuNull(Rogner(destinataire).left(120)));
        q->Lier(QStringLiteral("V"), id);
        q->Executer();
    });
}

TxRelanceControle TxVehicules::DerniereRelance(int32_t id)
{
    TxRelanceControle r;
    if (id <= 0)
        return r;
    // Only reminders sent for the present due date count. Once an inspection moves CT_ECHEANCE,
    // the earlier ones no longer match and the vehicle appears as not yet reminded. A vehicle
    // without a due date matches nothing, as NULL equals no value.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 R.DATE_RELANCE, R.MOYEN, R.DESTINATAIRE  FROM RELANCES_CONTROLE R  JOIN VEHICULES V ON "
        "V.ID_VEHICULE = R.ID_VEHICULE WHERE R.ID_VEHICULE = :V AND R.ECHEANCE = V.CT_ECHEANCE "
        "ORDER BY R.DATE_RELANCE DESC, R.ID_RELANCE DESC"));
    q->Lier(QStringLiteral("V"), id);
    if (q->Ouvrir()) {
        r.Jour = q->Champ(0).Date().SansHeure();
        r.Moyen = Rogner(q->Champ(1).Texte());
        r.Destinataire = Rogner(q->Champ(2).Texte());
    }
    return r;
}

// ---------------------------------------------------------------------------
// Makes

namespace {

TxMarqueVehicule LireMarque(const TxRequete& q)
{
    // Columns are read by name, so both queries that use this reader must select all four.
    TxMarqueVehicule m;
    m.Id = q.Champ(QStringLiteral("ID_MARQUE")).Entier();
    m.Nom = Texte(q, QStringLiteral("NOM"));
    m.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    m.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return m;
}

TxModeleVehicule LireModele(const TxRequete& q)
{
    TxModeleVehicule m;
    m.Id = q.Champ(QStringLiteral("ID_MODELE")).Entier();
    m.IdMarque = q.Champ(QStringLiteral("ID_MARQUE")).Entier();
    m.Marque = Texte(q, QStringLiteral("MARQUE"));
    m.Nom = Texte(q, QStringLiteral("NOM"));
    m.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    m.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return m;
}

TxTarifPeinture LireTarif(const TxRequete& q)
{
    TxTarifPeinture t;
    t.Id = q.Champ(QStringLiteral("ID_TARIF_PEINTURE")).Entier();
    t.Code = Texte(q, QStringLiteral("CODE"));
    t.Libelle = Texte(q, QStringLiteral("LIBELLE"));
    t.Ingredient = q.Champ(QStringLiteral("INGREDIENT")).Devise();
    t.Supplement = q.Champ(QStringLiteral("SUPPLEMENT")).Double();
    t.PriseEnCharge = q.Champ(QStringLiteral("PRISE_EN_CHARGE")).Double();
    t.TarifHoraire = q.Champ(QStringLiteral("TARIF_HORAIRE")).Devise();
    t.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    t.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return t;
}

// M.NOM needs its alias because the model has a NOM of its own. The text stops before WHERE so
// that each caller can add its own filter and order.
const QString SqlModeles = QStringLiteral(
    "SELECT D.ID_MODELE, D.ID_MARQUE, M.NOM AS MARQUE, D.NOM, D.ACTIF, D.VERSION_LIGNE FROM MODELES_VEHICULE D "
    "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = D.ID_MARQUE");
const QString SqlTarifs = QStringLiteral(
    "SELECT ID_TARIF_PEINTURE, CODE, LIBELLE, INGREDIENT, SUPPLEMENT, PRISE_EN_CHARGE, TARIF_HORAIRE, ACTIF, "
    "VERSION_LIGNE FROM TARIFS_PEINTURE");

// The insert or the version-guarded update of a small holder; the key back,
// or the holder's conflict message when the update matched nothing.
int32_t Ecrire(int32_t id, const QString& sqlUpdate, const QString& sqlInsert, const QVariantList& valeurs,
               int32_t version, const QString& conflit)
{
    // Shared by makes, models and paint prices. `valeurs` follows the order of the placeholders in
    // the chosen statement, and both statements must return the key as their first column.
    int32_t r = id;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(id > 0 ? sqlUpdate : sqlInsert);
        // For an update the id and the version are added at the end, which is where the WHERE
        // clause of every UPDATE passed here expects them. An insert takes the values alone.
        q->LierPositions(id > 0 ? valeurs + QVariantList{id, version} : valeurs);
        if (q->Executer() != 1)
            throw EZov(conflit);
        NoterCreation(*q);
        r = q->Champ(0).Entier();
    });
    return r;
}

} // namespace

TxMarqueVehicule TxMarquesVehicule::Nouveau() { return {}; }

QVector<TxMarqueVehicule> TxMarquesVehicule::Liste(bool actifsSeuls)
{
    QVector<TxMarqueVehicule> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_MARQUE, NOM, ACTIF, VERSION_LIGNE FROM MARQUES_VEHICULE")
                                 + (actifsSeuls ? QStringLiteral(" WHERE ACTIF") : QString())
                                 + QStringLiteral(" ORDER BY NOM"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(LireMarque(*q));
    return r;
}

TxMarqueVehicule TxMarquesVehicule::Lire(int32_t id)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT ID_MARQUE, NOM, ACTIF, VERSION_LIGNE FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Cette marque n'existe plus."));
    return LireMarque(*q);
}

bool TxMarquesVehicule::NomPris(const QString& nom, int32_t id)
{
    // The record's own id is excluded, so saving a make without changing its name is accepted. For
    // a new one the id is 0, which excludes nothing.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM MARQUES_VEHICULE WHERE NOM = ? AND ID_MARQUE <> ?"),
               {Rogner(nom), id}, 0)
        > 0;
}

int32_t TxMarquesVehicule::NbUtilisations(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_MARQUE = ?"), {id}, 0);
}

int32_t TxMarquesVehicule::Enregistrer(TxMarqueVehicule& marque)
{
    // Works on a copy, so the caller's object changes only once the save has succeeded; it is then
    // read back with its new version, ready for another save.
    TxMarqueVehicule m = marque;
    m.Nom = Rogner(m.Nom);
    if (m.Nom.isEmpty())
        throw EZov(Traduire("Le nom de la marque est obligatoire."));
    ExigerLongueur(m.Nom, 60, "Marque");
    if (NomPris(m.Nom, m.Id))
        throw EZov(Traduire("Cette marque existe déjà."));
    const int32_t id = Ecrire(
        m.Id,
        QStringLiteral("UPDATE MARQUES_VEHICULE SET NOM = ?, ACTIF = ? WHERE ID_MARQUE = ? AND VERSION_LIGNE = ? "
                       "RETURNING ID_MARQUE"),
        QStringLiteral("INSERT INTO MARQUES_VEHICULE (NOM, ACTIF) VALUES (?, ?) RETURNING ID_MARQUE"), {m.Nom, m.Actif},
        m.VersionLigne,
        Traduire("Cette marque a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer."));
    marque = Lire(id);
    return id;
}

void TxMarquesVehicule::Supprimer(int32_t id)
{
    // A make used by vehicles is kept, whether those vehicles are active or not, since the count
    // has no filter on their state.
    if (NbUtilisations(id) > 0)
        throw EZov(Traduire("Des véhicules portent cette marque : elle ne se supprime pas. "
                            "Décochez « Marque active » pour cesser de la proposer."));
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"), {id}); });
}

int32_t TxMarquesVehicule::Trouver(const QString& nom, bool creer)
{
    const QString n = Rogner(nom);
    if (n.isEmpty())
        return 0;
    // Inactive makes are found too. Otherwise a search with creation would try to add a name that
    // NomPris then refuses.
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_MARQUE FROM MARQUES_VEHICULE WHERE NOM = ?"), {n}, 0);
    if (id > 0 || !creer)
        return id;
    // Creation goes through Enregistrer, so the length and uniqueness checks apply here as well
    // and may raise.
    TxMarqueVehicule m = Nouveau();
    m.Nom = n;
    return Enregistrer(m);
}

// ---------------------------------------------------------------------------
// Models

QVector<TxModeleVehicule> TxModelesVehicule::Liste(int32_t idMarque, bool actifsSeuls)
{
    QVector<TxModeleVehicule> r;
    if (idMarque <= 0)
        return r;
    auto q = Connexion().Requete(SqlModeles + QStringLiteral(" WHERE D.ID_MARQUE = ?")
                                 + (actifsSeuls ? QStringLiteral(" AND D.ACTIF") : QString())
                                 + QStringLiteral(" ORDER BY D.NOM"));
    q->Lier(0, idMarque);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(LireModele(*q));
    return r;
}

TxModeleVehicule TxModelesVehicule::Nouveau(int32_t idMarque)
{
    TxModeleVehicule m;
    if (idMarque <= 0)
        return m;
    m.Marque = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NOM FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"),
                                                 {idMarque}, QString()));
    // The make is kept only if its name was found, so an id that no longer exists does not end up
    // in the new model.
    if (!m.Marque.isEmpty())
        m.IdMarque = idMarque;
    return m;
}

TxModeleVehicule TxModelesVehicule::Lire(int32_t id)
{
    auto q = Connexion().Requete(SqlModeles + QStringLiteral(" WHERE D.ID_MODELE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Ce modèle n'existe plus."));
    return LireModele(*q);
}

bool TxModelesVehicule::NomPris(int32_t idMarque, const QString& nom, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM MODELES_VEHICULE WHERE ID_MARQUE = ? AND NOM = ? AND ID_MODELE <> ?"),
               {idMarque, Rogner(nom), id}, 0)
        > 0;
}

int32_t TxModelesVehicule::NbUtilisations(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_MODELE = ?"), {id}, 0);
}

int32_t TxModelesVehicule::Enregistrer(TxModeleVehicule& modele)
{
    TxModeleVehicule m = modele;
    m.Nom = Rogner(m.Nom);
    if (m.Nom.isEmpty())
        throw EZov(Traduire("Le nom du modèle est obligatoire."));
    ExigerLongueur(m.Nom, 80, "Modèle");
    // For an existing model the make comes from the database and not from the object, since a
    // model does not change make: the UPDATE does not write ID_MARQUE. The uniqueness test below
    // must use that stored make to compare with the right models.
    const int32_t marque = m.Id > 0 ? Connexion().ScalaireEntier(
                                          QStringLiteral("SELECT ID_MARQUE FROM MODELES_VEHICULE WHERE ID_MODELE = ?"),
                                          {m.Id}, 0)
                                    : m.IdMarque;
    if (marque <= 0)
        throw EZov(Traduire("Choisissez la marque du modèle."));
    // A model name is unique within its make, so two makes may each have a model of the same name.
    if (NomPris(marque, m.Nom, m.Id))
        throw EZov(Traduire("Ce modèle existe déjà pour cette marque."));
    const int32_t id = Ecrire(
        m.Id,
        QStringLiteral("UPDATE MODELES_VEHICULE SET NOM = ?, ACTIF = ? WHERE ID_MODELE = ? AND VERSION_LIGNE = ? "
                       "RETURNING ID_MODELE"),
        QStringLiteral("INSERT INTO MODELES_VEHICULE (NOM, ACTIF, ID_MARQUE) VALUES (?, ?, ?) RETURNING ID_MODELE"),
        m.Id > 0 ? QVariantList{m.Nom, m.Actif} : QVariantList{m.Nom, m.Actif, marque}, m.VersionLigne,
        Traduire("Ce modèle a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer."));
    modele = Lire(id);
    return id;
}

void TxModelesVehicule::Supprimer(int32_t id)
{
    if (NbUtilisations(id) > 0)
        throw EZov(Traduire("Des véhicules portent ce modèle : il ne se supprime pas. "
                            "Décochez « Modèle actif » pour cesser de le proposer."));
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM MODELES_VEHICULE WHERE ID_MODELE = ?"), {id}); });
}

int32_t TxModelesVehicule::Trouver(int32_t idMarque, const QString& nom, bool creer)
{
    const QString n = Rogner(nom);
    if (idMarque <= 0 || n.isEmpty())
        return 0;
    const int32_t id = Connexion().ScalaireEntier(
        QStringLiteral("SELECT ID_MODELE FROM MODELES_VEHICULE WHERE ID_MARQUE = ? AND NOM = ?"), {idMarque, n}, 0);
    if (id > 0 || !creer)
        return id;
    TxModeleVehicule m = Nouveau(idMarque);
    // Set again because Nouveau leaves the make out when it cannot find its name; the requested
    // make is the one to save under.
    m.IdMarque = idMarque;
    m.Nom = n;
    return Enregistrer(m);
}

// ---------------------------------------------------------------------------
// Paint prices

TxTarifPeinture TxTarifsPeinture::Nouveau() { return {}; }

QVector<TxTarifPeinture> TxTarifsPeinture::Liste(bool actifsSeuls)
{
    QVector<TxTarifPeinture> r;
    auto q = Connexion().Requete(SqlTarifs + (actifsSeuls ? QStringLiteral(" WHERE ACTIF") : QString())
                                 + QStringLiteral(" ORDER BY CODE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(LireTarif(*q));
    return r;
}

TxTarifPeinture TxTarifsPeinture::Lire(int32_t id)
{
    auto q = Connexion().Requete(SqlTarifs + QStringLiteral(" WHERE ID_TARIF_PEINTURE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Ce tarif de peinture n'existe plus."));
    return LireTarif(*q);
}

int32_t TxTarifsPeinture::IdParCode(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TARIF_PEINTURE FROM TARIFS_PEINTURE WHERE CODE = ?"),
                                      {c}, 0);
}

bool TxTarifsPeinture::CodePris(const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM TARIFS_PEINTURE WHERE CODE = ? AND ID_TARIF_PEINTURE <> ?"),
               {Rogner(code), id}, 0)
        > 0;
}

int32_t TxTarifsPeinture::NbUtilisations(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_TARIF_PEINTURE = ?"),
                                      {id}, 0);
}

int32_t TxTarifsPeinture::Enregistrer(TxTarifPeinture& tarif)
{
    TxTarifPeinture t = tarif;
    // The code is stored in upper case, and this is done before the uniqueness test so that "ab1"
    // is seen as a duplicate of "AB1".
    t.Code = Rogner(t.Code).toUpper();
    t.Libelle = Rogner(t.Libelle);
    if (t.Code.isEmpty())
        throw EZov(Traduire("Le code du tarif peinture est obligatoire."));
    if (t.Libelle.isEmpty())
        throw EZov(Traduire("Le libellé du tarif peinture est obligatoire."));
    ExigerLongueur(t.Code, 20, "Code peinture");
    ExigerLongueur(t.Libelle, 120, "Libellé du tarif peinture");
    if (CodePris(t.Code, t.Id))
        throw EZov(Traduire("Ce code peinture existe déjà."));
    // Zero is accepted for all four values; only negative ones are refused.
    if (t.Ingredient < Monnaie() || t.Supplement < 0 || t.PriseEnCharge < 0 || t.TarifHoraire < Monnaie())
        throw EZov(Traduire("Un tarif peinture n'a pas de valeur négative."));
    // The order must follow the seven placeholders shared by the UPDATE and the INSERT below, as
    // binding is by position. Amounts are wrapped with fromValue because Monnaie is not a type
    // that QVariant builds directly.
    const QVariantList valeurs = {t.Code,         t.Libelle,       QVariant::fromValue(t.Ingredient), t.Supplement,
                                  t.PriseEnCharge, QVariant::fromValue(t.TarifHoraire), t.Actif};
    const int32_t id = Ecrire(
        t.Id,
        QStringLiteral("UPDATE TARIFS_PEINTURE SET CODE = ?, LIBELLE = ?, INGREDIENT = ?, SUPPLEMENT = ?, "
                       "PRISE_EN_CHARGE = ?, TARIF_HORAIRE = ?, ACTIF = ? WHERE ID_TARIF_PEINTURE = ? "
                       "AND VERSION_LIGNE = ? RETURNING ID_TARIF_PEINTURE"),
        QStringLiteral("INSERT INTO TARIFS_PEINTURE (CODE, LIBELLE, INGREDIENT, SUPPLEMENT, PRISE_EN_CHARGE, "
                       "TARIF_HORAIRE, ACTIF) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_TARIF_PEINTURE"),
        valeurs, t.VersionLigne,
        Traduire("Ce tarif peinture a été modifié par un autre poste depuis son ouverture. "
                 "Rechargez-le avant d'enregistrer."));
    tarif = Lire(id);
    return id;
}

void TxTarifsPeinture::Supprimer(int32_t id)
{
    // The same rule as for makes and models: a price still used by a vehicle is not deleted, and
    // the user is told to deactivate it instead.
    if (NbUtilisations(id) > 0)
        throw EZov(Traduire("Des véhicules portent ce code peinture : il ne se supprime pas. "
                            "Décochez « Tarif actif » pour cesser de le proposer."));
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM TARIFS_PEINTURE WHERE ID_TARIF_PEINTURE = ?"), {id});
    });
}

} // namespace zov
