/*
 * Stores the vehicles and planned work attached to a sales document, and carries what they record
 * over to the vehicles themselves. Lists are read in document order, edited in memory, normalised
 * by the Controler functions, then compared by Id with the stored rows and written. The writing
 * functions demand an open transaction, so a document and its rows are committed or rolled back
 * together. ReporterReleves reads the vehicles back from the database, so it must run after they
 * are written. Saving work lines also creates, edits, deletes or closes the shared rows of
 * TRAVAUX_A_PREVOIR, which several documents may point to. The copy and merge functions give
 * another document rows of its own that still point to the same vehicles and works.
 */
#include "data/vehicles/VehiculesDocuments.h"
#include "data/reference/AdresseFacturation.h"
#include "data/vehicles/LignesPerimees.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Firebird 3 takes at most 1,500 values in an IN list.

QString Texte(const TxRequete& q, const QString& col) { return Rogner(q.Champ(col).Texte()); }
DateHeure Jour(DateHeure d) { return DateHeure(std::floor(d.Jours())); }
// Zero and negative numbers mean "not given" in the records, and the database holds them as NULL.
QVariant EntierOuNull(int32_t n) { return n > 0 ? QVariant(n) : QVariant(); }
// NaN fails the comparison too, so it ends up as NULL.
QVariant ReelOuNull(double x) { return x > 0 ? QVariant(x) : QVariant(); }
// Kept as typed, NULL when blank.
QVariant MemoOuNull(const QString& t) { return Rogner(t).isEmpty() ? QVariant() : QVariant(t); }
QString Jj(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The day of a save: the document's, else today.
DateHeure JourDuDocument(DateHeure datePiece)
{
    // The time is cut off so that readings and work states are dated, and compared, by whole days.
    return datePiece.EstVide() ? DateHeure::Aujourdhui() : Jour(datePiece);
}

// Alone, each statement would commit by itself and a failure would leave a
// half-written document.
void ExigerTransaction(const char* message)
{
    // The message arrives as untranslated source text and is translated only when it is thrown.
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire(QString::fromUtf8(message)));
}

// The limit itself is accepted: 20 characters pass a maximum of 20, 21 are refused. QString counts
// UTF-16 units, so a character outside the basic plane counts twice.
void ExigerLongueur(const QString& valeur, int maximum, const char* champ)
{
    if (valeur.size() > maximum)
        throw EZov(Format(Traduire("%s : %d caractères au plus."), {Traduire(QString::fromUtf8(champ)), maximum}));
}

// Two entries are the same vehicle when they share a stored id or a registration key. Different
// ids do not rule out a match: ids 4 and 9 with "AB-123-CD" and "ab 123 cd" are duplicates, as
// both keys are AB123CD. The VIN plays no part.
bool Doublon(const TxVehiculeDePiece& v, const TxVehiculeDePiece& autre)
{
    if (v.IdVehicule > 0 && autre.IdVehicule == v.IdVehicule)
        return true;
    const QString cle = CleImmatriculation(v.Immatriculation);
    // Without the empty test, two entries known only by their VIN would match each other through
    // their blank keys.
    return !cle.isEmpty() && CleImmatriculation(autre.Immatriculation) == cle;
}

// The values are bound by position, so their order must stay that of the column lists in both the
// UPDATE and the INSERT of EnregistrerVehiculesDocument, from ID_VEHICULE to HEURES.
QVariantList ColonnesVehicule(const TxVehiculeDePiece& v)
{
    return {EntierOuNull(v.IdVehicule), TexteOuNull(v.Immatriculation), TexteOuNull(v.Marque), TexteOuNull(v.Modele),
            TexteOuNull(v.Vin),         EntierOuNull(v.Kilometrage),    ReelOuNull(v.Heures)};
}

// Same rule as ColonnesVehicule: the order is shared by the UPDATE and the INSERT of
// EnregistrerTravauxDocument. IdVehicule, Libelle and Urgence are bound as they stand, because
// ControlerTravauxDocument has already ensured a positive id, a text and an urgency from 1 to 3.
QVariantList ColonnesTravail(const TxTravailDePiece& t)
{
    return {t.IdVehicule,       EntierOuNull(t.IdTravail), t.Rappel,         t.Libelle, t.Urgence,
            DateOuNull(Jour(t.AvantLe)), EntierOuNull(t.AvantKm), MemoOuNull(t.Note)};
}

} // namespace

// ---------------------------------------------------------------------------
// Records

QString TxVehiculeDePiece::Cle() const
{
    // The leading letter keeps the three kinds of key apart: stored vehicle 12 gives "V12", an
    // unlinked "ab-123-cd" gives "PAB123CD", and an entry with only a VIN gives "N" and the VIN.
    // With none of them the key is "N" alone.
    if (IdVehicule > 0)
        return u'V' + QString::number(IdVehicule);
    if (!Rogner(Immatriculation).isEmpty())
        return u'P' + CleImmatriculation(Immatriculation);
    return u'N' + Rogner(Vin).toUpper();
}

QString TxVehiculeDePiece::Designation() const
{
    // The wording is that of the vehicle record: a temporary one is filled with the four fields
    // the document keeps, and the rest stay at their defaults.
    TxVehicule v;
    v.Immatriculation = Immatriculation;
    v.Vin = Vin;
    v.Marque = Marque;
    v.Modele = Modele;
    return v.Designation();
}

QString TxVehiculeDePiece::Releve() const
{
    // Mileage wins: the hours are shown only when there is no mileage.
    if (Kilometrage > 0)
        return FormaterDecimales(double(Kilometrage), 0) + QStringLiteral(" km");
    if (Heures > 0) {
        QString h = FormaterDecimales(Heures, 1);
        // One decimal is asked for, then a zero decimal is dropped: 350 hours read "350 h", 350.5
        // read "350,5 h". The test relies on the comma as decimal separator.
        if (h.endsWith(QStringLiteral(",0")))
            h.chop(2);
        return h + QStringLiteral(" h");
    }
    return {};
}

QString TxVehiculeDePiece::TexteImprime() const
{
    const QString d = Designation();
    const QString r = Releve();
    // The comma appears only between two non-empty parts. When both are empty the result is empty,
    // and TexteVehiculesImprime leaves the vehicle out.
    if (!d.isEmpty() && !r.isEmpty())
        return d + QStringLiteral(", ") + r;
    return d.isEmpty() ? r : d;
}

// The wording of the mileage depends on whether a date precedes it: "avant le 01/06/2030 ou 900
// km" with both, "avant 900 km" with the mileage alone, empty with neither.
QString TxTravailDePiece::Echeance() const
{
    QString r;
    if (AvantLe.Jours() > 0)
        r = Format(Traduire("avant le %s"), {Jj(AvantLe)});
    if (AvantKm > 0) {
        const QString km = FormaterDecimales(double(AvantKm), 0);
        if (!r.isEmpty())
            r += u' ' + Format(Traduire("ou %s km"), {km});
        else
            r = Format(Traduire("avant %s km"), {km});
    }
    return r;
}

QString TxTravailDePiece::TexteImprime() const
{
    QString r = Libelle;
    // The urgency once: « Pneus avant à surveiller », never « (à surveiller) » after it.
    const QString urgence = QLocale().toLower(LibelleUrgence(Urgence));
    // Urgency 2 is the default and is not printed. With 3, the lower-cased label follows in
    // brackets unless the text already holds it in any case.
    if (Urgence != 2 && !Libelle.contains(urgence, Qt::CaseInsensitive))
        r += QStringLiteral(" (") + urgence + u')';
    const QString e = Echeance();
    if (!e.isEmpty())
        r += QStringLiteral(", ") + e;
    return r;
}

// Gives the line the shape of a planned work still to do, for code that handles the vehicle's own
// works. Id is the linked work's, 0 or less when the line has none yet; the line's own Id is not
// carried over.
TxTravailVehicule TxTravailDePiece::EnTravail(DateHeure jour) const
{
    TxTravailVehicule t;
    t.Vider();
    t.Id = IdTravail;
    t.NoteLe = jour;
    t.Libelle = Libelle;
    t.Urgence = Urgence;
    t.AvantLe = AvantLe;
    t.AvantKm = AvantKm;
    t.Note = Note;
    t.Etat = QStringLiteral("A");
    return t;
}

// Takes over the content only. Id, IdVehicule, IdTravail and Rappel stay as they were, so the
// caller has to set the link to the work.
void TxTravailDePiece::Prendre(const TxTravailVehicule& travail)
{
    Libelle = Rogner(travail.Libelle);
    // Out-of-range urgencies go to the nearest bound: 0 becomes 1, 7 becomes 3.
    Urgence = std::clamp(travail.Urgence, 1, 3);
    AvantLe = travail.AvantLe;
    AvantKm = travail.AvantKm;
    Note = travail.Note;
}

// ---------------------------------------------------------------------------
// Vehicles of a document

TxVehiculeDePiece VehiculeDePiece(int32_t idVehicule)
{
    // The document gets its own copy of the vehicle's details, stored in its own columns, so a
    // later change to the vehicle does not alter a document already written. An id of 0 or less
    // gives a blank entry without touching the database.
    TxVehiculeDePiece r;
    if (idVehicule <= 0)
        return r;
    const TxVehicule v = TxVehicules::Lire(idVehicule);
    r.IdVehicule = v.Id;
    r.Immatriculation = v.Immatriculation;
    r.Marque = v.Marque;
    r.Modele = v.Modele;
    r.Vin = v.Vin;
    r.Kilometrage = v.Kilometrage;
    r.Heures = v.Heures;
    return r;
}

QVector<TxVehiculeDePiece> VehiculesDuDocument(qint64 idPiece)
{
    QVector<TxVehiculeDePiece> r;
    if (idPiece <= 0)
        return r;
    // Each load of a sales document reads them: the statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT ID_PIECE_VEHICULE, ID_VEHICULE, IMMATRICULATION, MARQUE, MODELE, VIN, KILOMETRAGE, HEURES "
        "FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ? ORDER BY ORDRE, ID_PIECE_VEHICULE"));
    // The kept statement is shared between calls, so the document id must be bound anew before
    // each opening.
    q->Lier(0, idPiece);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVehiculeDePiece v;
        v.Id = q->Champ(QStringLiteral("ID_PIECE_VEHICULE")).Entier();
        v.IdVehicule = q->Champ(QStringLiteral("ID_VEHICULE")).Entier();
        v.Immatriculation = Texte(*q, QStringLiteral("IMMATRICULATION"));
        v.Marque = Texte(*q, QStringLiteral("MARQUE"));
        v.Modele = Texte(*q, QStringLiteral("MODELE"));
        v.Vin = Texte(*q, QStringLiteral("VIN"));
        v.Kilometrage = q->Champ(QStringLiteral("KILOMETRAGE")).Entier();
        v.Heures = q->Champ(QStringLiteral("HEURES")).Double();
        r.push_back(v);
    }
    return r;
}

// With Id 0, EnregistrerVehiculesDocument takes each entry for a new row of the target document.
// The link to the stored vehicle is kept.
QVector<TxVehiculeDePiece> VehiculesPourCopie(const QVector<TxVehiculeDePiece>& vehicules)
{
    QVector<TxVehiculeDePiece> r = vehicules;
    for (TxVehiculeDePiece& v : r)
        v.Id = 0;
    return r;
}

QString TexteVehiculesImprime(const QVector<TxVehiculeDePiece>& vehicules)
{
    QStringList r;
    for (const TxVehiculeDePiece& v : vehicules) {
        // Entries without any text are skipped, so they leave no stray separator.
        const QString t = v.TexteImprime();
        if (!t.isEmpty())
            r.push_back(t);
    }
    return r.join(QStringLiteral(" ; "));
}

// Entries are normalised in place one after the other, so when one is refused, those before it are
// already rewritten. Call it before EnregistrerVehiculesDocument, which writes the values as it
// gets them.
void ControlerVehiculesDocument(QVector<TxVehiculeDePiece>& vehicules)
{
    for (int i = 0; i < vehicules.size(); ++i) {
        TxVehiculeDePiece& v = vehicules[i];
        v.Immatriculation = FormaterImmatriculation(v.Immatriculation);
        v.Vin = Rogner(v.Vin).toUpper();
        v.Marque = Rogner(v.Marque);
        v.Modele = Rogner(v.Modele);
        if (v.Kilometrage < 0)
            v.Kilometrage = 0;
        // NaN is not below zero, so the first test alone would let it through; isfinite also stops
        // infinity.
        if (v.Heures < 0 || !std::isfinite(v.Heures))
            v.Heures = 0;
        if (v.Immatriculation.isEmpty() && v.Vin.isEmpty())
            throw EZov(Traduire("Un véhicule du document n'a ni immatriculation ni VIN : rien ne l'identifie."));
        // Comparing with the earlier entries alone covers each pair once, and those entries are
        // already normalised.
        for (int j = 0; j < i; ++j)
            if (Doublon(v, vehicules[j]))
                throw EZov(Format(Traduire("Le véhicule %s figure deux fois sur le document."), {v.Designation()}));
        // Lengths are measured after trimming and formatting, on the text that will be stored.
        ExigerLongueur(v.Immatriculation, 20, "Immatriculation du véhicule");
        ExigerLongueur(v.Marque, 60, "Marque du véhicule");
        ExigerLongueur(v.Modele, 60, "Modèle du véhicule");
        ExigerLongueur(v.Vin, 30, "VIN du véhicule");
    }
}

void EnregistrerVehiculesDocument(qint64 idPiece, const QVector<TxVehiculeDePiece>& vehicules)
{
    if (idPiece <= 0)
        return;
    ExigerTransaction("Les véhicules du document s'écrivent dans la transaction qui l'enregistre.");
    const QVector<TxVehiculeDePiece> stockes = VehiculesDuDocument(idPiece);
    if (stockes.isEmpty() && vehicules.isEmpty())
        return;
    SupprimerPerimes(QStringLiteral("PIECES_VENTE_VEHICULES"), QStringLiteral("ID_PIECE_VEHICULE"), QStringLiteral("ID_PIECE"), QVariant::fromValue<qlonglong>(idPiece), vehicules,
                     stockes);
    // Holds the rows as stored before this save, keyed by their row id. It is not changed during
    // the loop, so constEnd stays a valid "not found" mark.
    QHash<int32_t, TxVehiculeDePiece> parCle;
    for (const TxVehiculeDePiece& s : stockes)
        parCle.insert(s.Id, s);
    // Each statement is prepared when the first row needs it and reused for the following ones.
    std::unique_ptr<TxRequete> ordre, maj, ins;
    for (int i = 0; i < vehicules.size(); ++i) {
        const TxVehiculeDePiece& v = vehicules[i];
        const int32_t position = i + 1;
        // An Id that is not among this document's stored rows counts as new, so an entry still
        // carrying the id of another document's row is inserted here and cannot overwrite that
        // row.
        const auto s = v.Id > 0 ? parCle.constFind(v.Id) : parCle.constEnd();
        if (s != parCle.constEnd() && v.Egal(*s)) {
            if (!ordre)
                ordre = Connexion().Requete(QStringLiteral(
                    "UPDATE PIECES_VENTE_VEHICULES SET ORDRE = ? WHERE ID_PIECE_VEHICULE = ? AND ORDRE <> ?"));
            // The position is bound twice so that a row already in place is not written: saving an
            // unchanged list updates nothing.
            ordre->LierPositions({position, v.Id, position});
            ordre->Executer();
        } else if (s != parCle.constEnd()) {
            if (!maj)
                maj = Connexion().Requete(QStringLiteral(
                    "UPDATE PIECES_VENTE_VEHICULES SET ORDRE = ?, ID_VEHICULE = ?, IMMATRICULATION = ?, MARQUE = ?, "
                    "MODELE = ?, VIN = ?, KILOMETRAGE = ?, HEURES = ? WHERE ID_PIECE_VEHICULE = ? AND ID_PIECE = ?"));
            // The document id in the condition confines the update to rows of this document.
            maj->LierPositions(QVariantList{position} + ColonnesVehicule(v) + QVariantList{v.Id, idPiece});
            maj->Executer();
        } else {
            if (!ins)
                ins = Connexion().Requete(QStringLiteral(
                    "INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, ID_VEHICULE, IMMATRICULATION, MARQUE, MODELE, "
                    "VIN, KILOMETRAGE, HEURES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // The list is const and the generated id is not read back: to go on editing with the
            // right Ids, the caller must read the rows again.
            ins->LierPositions(QVariantList{idPiece, position} + ColonnesVehicule(v));
            ins->Executer();
        }
    }
}

void ReporterReleves(qint64 idPiece, DateHeure datePiece)
{
    if (idPiece <= 0)
        return;
    ExigerTransaction("Les relevés du document se reportent dans la transaction qui l'enregistre.");
    // The same day dates both kinds of reading and decides whether the stored one is more recent.
    const QVariant jour = DateOuNull(JourDuDocument(datePiece));
    for (const TxVehiculeDePiece& v : VehiculesDuDocument(idPiece)) {
        if (v.DePassage())
            continue;
        // A reading only moves forward, in date and in value. With 50,000 km read on 10 March, a
        // document of 12 March with 52,000 km is taken; one of 9 March, or one with 49,000 km,
        // changes nothing.
        if (v.Kilometrage > 0)
            Connexion().Executer(
                QStringLiteral("UPDATE VEHICULES SET KILOMETRAGE = ?, DATE_RELEVE = ? WHERE ID_VEHICULE = ? "
                               "AND (DATE_RELEVE IS NULL OR DATE_RELEVE <= ?) "
                               "AND (KILOMETRAGE IS NULL OR KILOMETRAGE < ?)"),
                {v.Kilometrage, jour, v.IdVehicule, jour, v.Kilometrage});
        // The mileage update may just have set DATE_RELEVE to this same day. The condition must
        // therefore accept an equal date, or the hours of that document would be refused.
        if (v.Heures > 0)
            Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET HEURES = ?, DATE_RELEVE = ? WHERE ID_VEHICULE = ? "
                                                "AND (DATE_RELEVE IS NULL OR DATE_RELEVE <= ?) "
                                                "AND (HEURES IS NULL OR HEURES < ?)"),
                                 {v.Heures, jour, v.IdVehicule, jour, v.Heures});
    }
}

void CopierVehiculesDocument(qint64 idSource, qint64 idCible)
{
    if (idSource <= 0 || idCible <= 0 || idSource == idCible)
        return;
    ExigerTransaction("Les véhicules d'une nouvelle version s'écrivent dans la transaction qui la crée.");
    // The copy is made inside the database and does nothing when the target already has vehicles,
    // so a second call cannot double them. The cast gives the bare parameter of the SELECT list a
    // type, which Firebird cannot infer there. The parameters are target, source, target.
    Connexion().Executer(
        QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, ID_VEHICULE, IMMATRICULATION, MARQUE, "
                       "MODELE, VIN, KILOMETRAGE, HEURES) "
                       "SELECT CAST(? AS BIGINT), S.ORDRE, S.ID_VEHICULE, S.IMMATRICULATION, S.MARQUE, S.MODELE, S.VIN, "
                       "S.KILOMETRAGE, S.HEURES FROM PIECES_VENTE_VEHICULES S WHERE S.ID_PIECE = ? "
                       "AND NOT EXISTS (SELECT 1 FROM PIECES_VENTE_VEHICULES C WHERE C.ID_PIECE = ?) "
                       "ORDER BY S.ORDRE, S.ID_PIECE_VEHICULE"),
        {idCible, idSource, idCible});
}

void FusionnerVehicules(QVector<TxVehiculeDePiece>& cible, const QVector<TxVehiculeDePiece>& source)
{
    // The comparison runs against the growing target, so a vehicle repeated within the source is
    // added once. On a duplicate the target's entry stays, with its own reading.
    for (const TxVehiculeDePiece& v : VehiculesPourCopie(source)) {
        bool present = false;
        for (const TxVehiculeDePiece& c : cible)
            if (Doublon(v, c)) {
                present = true;
                break;
            }
        if (!present)
            cible.push_back(v);
    }
}

QVector<TxDocumentDeVehicule> DocumentsDuVehicule(int32_t idVehicule)
{
    QVector<TxDocumentDeVehicule> r;
    if (idVehicule <= 0)
        return r;
    // The left join keeps documents whose customer is missing, and the customer's code stands in
    // when the SqlAdresseFacturation expression is null. The id settles the order of documents of
    // the same day, latest first.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT D.ID_PIECE, D.TYPE_PIECE, D.NUMERO, D.DATE_PIECE, D.ID_TIERS, D.KILOMETRAGE, D.HEURES, "
        "COALESCE(") + SqlAdresseFacturation(QStringLiteral("D.ID_TIERS")) + QStringLiteral(", T.CODE) AS CLIENT "
        "FROM V_VEHICULES_DOCUMENTS D LEFT JOIN TIERS T ON T.ID_TIERS = D.ID_TIERS "
        "WHERE D.ID_VEHICULE = ? ORDER BY D.DATE_PIECE DESC, D.ID_PIECE DESC"));
    q->Lier(0, idVehicule);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxDocumentDeVehicule d;
        d.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        d.TypePiece = Texte(*q, QStringLiteral("TYPE_PIECE"));
        d.Numero = Texte(*q, QStringLiteral("NUMERO"));
        d.DatePiece = q->Champ(QStringLiteral("DATE_PIECE")).Date().SansHeure();
        d.IdTiers = q->Champ(QStringLiteral("ID_TIERS")).Entier();
        d.Client = Texte(*q, QStringLiteral("CLIENT"));
        d.Kilometrage = q->Champ(QStringLiteral("KILOMETRAGE")).Entier();
        d.Heures = q->Champ(QStringLiteral("HEURES")).Double();
        r.push_back(d);
    }
    return r;
}

QVector<TxCessionDeVehicule> CessionsDuVehicule(int32_t idVehicule)
{
    QVector<TxCessionDeVehicule> r;
    if (idVehicule <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.ID_PIECE, P.NUMERO, P.DATE_PIECE, P.OBJET, P.TOTAL_HT_NET FROM PIECES_VENTE P "
        "JOIN PIECES_VENTE_VEHICULES W ON W.ID_PIECE = P.ID_PIECE "
        "WHERE P.TYPE_PIECE = 'CESINT' AND W.ID_VEHICULE = ? ORDER BY P.DATE_PIECE DESC, P.ID_PIECE DESC"));
    q->Lier(0, idVehicule);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxCessionDeVehicule c;
        c.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        c.Numero = Texte(*q, QStringLiteral("NUMERO"));
        c.DatePiece = q->Champ(QStringLiteral("DATE_PIECE")).Date().SansHeure();
        c.Objet = q->Champ(QStringLiteral("OBJET")).Texte();
        c.Cout = q->Champ(QStringLiteral("TOTAL_HT_NET")).Devise();
        // A document without a number counts as a draft. Texte trims, so a number made of blanks
        // does too.
        c.Brouillon = c.Numero.isEmpty();
        r.push_back(c);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Planned work of a document

QVector<TxTravailDePiece> TravauxDuDocument(qint64 idPiece)
{
    QVector<TxTravailDePiece> r;
    if (idPiece <= 0)
        return r;
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT ID_PIECE_TRAVAIL, ID_VEHICULE, ID_TRAVAIL, RAPPEL, LIBELLE, URGENCE, DATE_ECHEANCE, KM_ECHEANCE, NOTE "
        "FROM PIECES_VENTE_TRAVAUX WHERE ID_PIECE = ? ORDER BY ORDRE, ID_PIECE_TRAVAIL"));
    q->Lier(0, idPiece);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxTravailDePiece t;
        t.Id = q->Champ(QStringLiteral("ID_PIECE_TRAVAIL")).Entier();
        t.IdVehicule = q->Champ(QStringLiteral("ID_VEHICULE")).Entier();
        t.IdTravail = q->Champ(QStringLiteral("ID_TRAVAIL")).Entier();
        t.Rappel = q->Champ(QStringLiteral("RAPPEL")).Booleen();
        t.Libelle = Texte(*q, QStringLiteral("LIBELLE"));
        t.Urgence = q->Champ(QStringLiteral("URGENCE")).Entier();
        t.AvantLe = q->Champ(QStringLiteral("DATE_ECHEANCE")).Date().SansHeure();
        t.AvantKm = q->Champ(QStringLiteral("KM_ECHEANCE")).Entier();
        // Read untrimmed, unlike the label, since MemoOuNull stores the note as typed.
        t.Note = q->Champ(QStringLiteral("NOTE")).Texte();
        r.push_back(t);
    }
    return r;
}

void ControlerTravauxDocument(QVector<TxTravailDePiece>& lignes, const QVector<TxVehiculeDePiece>& vehicules)
{
    // Entries without a stored vehicle are left out, so planned work can only hang on a vehicle
    // that has a record.
    QSet<int32_t> surLeDocument;
    for (const TxVehiculeDePiece& v : vehicules)
        if (v.IdVehicule > 0)
            surLeDocument.insert(v.IdVehicule);
    QVector<TxTravailDePiece> gardees;
    // Works on copies and replaces the caller's list only at the end, so a refusal leaves it
    // untouched.
    for (TxTravailDePiece t : lignes) {
        // Removing a vehicle from the document silently drops its work lines. The vehicle list
        // must therefore be final before this runs.
        if (t.IdVehicule <= 0 || !surLeDocument.contains(t.IdVehicule))
            continue;
        t.Libelle = Rogner(t.Libelle);
        if (t.Libelle.isEmpty())
            throw EZov(Traduire("Un travail à prévoir du document n'a pas de texte."));
        // A label that is too long is cut to 120 characters, whereas ControlerVehiculesDocument
        // refuses texts over their limit.
        if (t.Libelle.size() > 120)
            t.Libelle = t.Libelle.left(120);
        t.Urgence = std::clamp(t.Urgence, 1, 3);
        if (t.AvantKm < 0)
            t.AvantKm = 0;
        gardees.push_back(t);
    }
    lignes = gardees;
}

// Works in four steps: removed lines, remaining lines, works marked done, then the change stamp of
// the vehicles concerned. On return, the lines in the list carry their row ids, and new ones that
// are not recalls also carry the id of the work created for them.
void EnregistrerTravauxDocument(qint64 idPiece, DateHeure datePiece, QVector<TxTravailDePiece>& lignes,
                                const QVector<int32_t>& faits)
{
    if (idPiece <= 0)
        return;
    ExigerTransaction("Les travaux à prévoir du document s'écrivent dans la transaction qui l'enregistre.");
    const QVector<TxTravailDePiece> stockees = TravauxDuDocument(idPiece);
    if (stockees.isEmpty() && lignes.isEmpty() && faits.isEmpty())
        return;
    const QVariant jour = DateOuNull(JourDuDocument(datePiece));
    const QSet<int32_t> marques(faits.begin(), faits.end());
    QVector<int32_t> touches;
    // Collects each vehicle once, so several changed works lead to a single update of its record
    // at the end.
    const auto toucher = [&](int32_t idVehicule) {
        if (idVehicule > 0 && !touches.contains(idVehicule))
            touches.push_back(idVehicule);
    };

    // Removed lines; a noted work goes with its line while still to do and
    // no other document recalls it.
    const QSet<int32_t> courantes = IdsDesLignes(lignes);
    QHash<int32_t, TxTravailDePiece> parCle;
    for (const TxTravailDePiece& s : stockees) {
        // Rows still in the list are kept for the comparison below; the others are deleted at
        // once.
        if (courantes.contains(s.Id)) {
            parCle.insert(s.Id, s);
            continue;
        }
        // The line must go before its work: the NOT EXISTS below would otherwise find this very
        // line and the work would never be deleted.
        Connexion().Executer(QStringLiteral("DELETE FROM PIECES_VENTE_TRAVAUX WHERE ID_PIECE_TRAVAIL = ?"), {s.Id});
        // A recalled work belongs to another document, so removing its line leaves the work alone.
        // A work marked done in this same save is spared as well, because the closing step below
        // still needs its row.
        if (!s.Rappel && s.IdTravail > 0 && !marques.contains(s.IdTravail)
            && Connexion().Executer(QStringLiteral("DELETE FROM TRAVAUX_A_PREVOIR W WHERE W.ID_TRAVAIL = ? AND W.ETAT = 'A' "
                                                   "AND NOT EXISTS (SELECT 1 FROM PIECES_VENTE_TRAVAUX L "
                                                   "WHERE L.ID_TRAVAIL = W.ID_TRAVAIL)"),
                                    {s.IdTravail})
                   > 0)
            toucher(s.IdVehicule);
    }

    for (int i = 0; i < lignes.size(); ++i) {
        TxTravailDePiece& t = lignes[i];
        const int32_t position = i + 1;
        const auto s = t.Id >= 1 ? parCle.constFind(t.Id) : parCle.constEnd();
        const bool trouvee = s != parCle.constEnd();
        // Settled before the line is altered below, since the branches further down rely on the
        // line as the caller gave it.
        const bool inchangee = trouvee && t.Egal(*s);
        // An id unknown to this document is forgotten; the insert below supplies the real one.
        if (!trouvee)
            t.Id = 0;

        if (t.IdTravail < 1) {
            // A work is created only for a new line that is not a recall. A stored line without a
            // work stays without one instead of getting a new work at each save.
            if (!trouvee && !t.Rappel) {
                auto q = Connexion().Requete(QStringLiteral(
                    "INSERT INTO TRAVAUX_A_PREVOIR (ID_VEHICULE, DATE_CONSTAT, LIBELLE, URGENCE, DATE_ECHEANCE, "
                    "KM_ECHEANCE, ETAT, NOTE) VALUES (?, ?, ?, ?, ?, ?, 'A', ?) RETURNING ID_TRAVAIL"));
                q->LierPositions({t.IdVehicule, jour, t.Libelle, t.Urgence, DateOuNull(Jour(t.AvantLe)),
                                  EntierOuNull(t.AvantKm), MemoOuNull(t.Note)});
                q->Executer();
                // The id goes into the line before ColonnesTravail is called below, so the
                // document row is stored with its link.
                t.IdTravail = q->Champ(0).Entier();
                t.Rappel = false;
                toucher(t.IdVehicule);
            }
        } else if (!inchangee) {
            // Edits reach a planned work only while it is still to do.
            auto l = Connexion().Requete(QStringLiteral(
                "SELECT LIBELLE, URGENCE, DATE_ECHEANCE, KM_ECHEANCE, NOTE FROM TRAVAUX_A_PREVOIR "
                "WHERE ID_TRAVAIL = ? AND ETAT = 'A'"));
            l->Lier(0, t.IdTravail);
            // No row means the work is closed or gone: the edit then stays on the document's line
            // alone.
            if (l->Ouvrir()) {
                // Texts are compared trimmed, dates by day, and a negative mileage as 0, so
                // differences of form alone neither rewrite the work nor mark the vehicle as
                // changed.
                const bool differe = Rogner(l->Champ(0).Texte()) != Rogner(t.Libelle) || l->Champ(1).Entier() != t.Urgence
                    || l->Champ(2).Date().SansHeure() != Jour(t.AvantLe) || l->Champ(3).Entier() != std::max(0, t.AvantKm)
                    || Rogner(l->Champ(4).Texte()) != Rogner(t.Note);
                l->Fermer();
                // The state is tested again in the UPDATE, and its row count decides whether the
                // vehicle counts as changed.
                if (differe
                    && Connexion().Executer(
                           QStringLiteral("UPDATE TRAVAUX_A_PREVOIR SET LIBELLE = ?, URGENCE = ?, DATE_ECHEANCE = ?, "
                                          "KM_ECHEANCE = ?, NOTE = ? WHERE ID_TRAVAIL = ? AND ETAT = 'A'"),
                           {t.Libelle, t.Urgence, DateOuNull(Jour(t.AvantLe)), EntierOuNull(t.AvantKm),
                            MemoOuNull(t.Note), t.IdTravail})
                           > 0)
                    toucher(t.IdVehicule);
            }
        }

        // The content is already stored, so only a shifted position is written.
        if (inchangee) {
            Connexion().Executer(
                QStringLiteral("UPDATE PIECES_VENTE_TRAVAUX SET ORDRE = ? WHERE ID_PIECE_TRAVAIL = ? AND ORDRE <> ?"),
                {position, t.Id, position});
        } else if (trouvee) {
            Connexion().Executer(
                QStringLiteral("UPDATE PIECES_VENTE_TRAVAUX SET ORDRE = ?, ID_VEHICULE = ?, ID_TRAVAIL = ?, RAPPEL = ?, "
                               "LIBELLE = ?, URGENCE = ?, DATE_ECHEANCE = ?, KM_ECHEANCE = ?, NOTE = ? "
                               "WHERE ID_PIECE_TRAVAIL = ? AND ID_PIECE = ?"),
                QVariantList{position} + ColonnesTravail(t) + QVariantList{t.Id, idPiece});
        } else {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO PIECES_VENTE_TRAVAUX (ID_PIECE, ORDRE, ID_VEHICULE, ID_TRAVAIL, RAPPEL, LIBELLE, URGENCE, "
                "DATE_ECHEANCE, KM_ECHEANCE, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_PIECE_TRAVAIL"));
            q->LierPositions(QVariantList{idPiece, position} + ColonnesTravail(t));
            q->Executer();
            t.Id = q->Champ(0).Entier();
        }
    }

    // Works marked done keep the date they were first closed.
    for (int32_t id : faits) {
        if (id <= 0)
            continue;
        // The list holds bare work ids, so the vehicle comes from RETURNING. A work already closed
        // matches no row, which is why the field is read only after a positive count.
        auto q = Connexion().Requete(QStringLiteral(
            "UPDATE TRAVAUX_A_PREVOIR SET ETAT = 'F', DATE_ETAT = ? WHERE ID_TRAVAIL = ? AND ETAT = 'A' "
            "RETURNING ID_VEHICULE"));
        q->LierPositions({jour, id});
        if (q->Executer() > 0)
            toucher(q->Champ(0).Entier());
    }

    // Only vehicles whose planned works really changed get a new stamp; moving lines or editing a
    // recall of a closed work does not count.
    for (int32_t idVehicule : touches)
        Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET MODIFIE_LE = CURRENT_TIMESTAMP WHERE ID_VEHICULE = ?"),
                             {idVehicule});
}

void CopierTravauxDocument(qint64 idSource, qint64 idCible)
{
    if (idSource <= 0 || idCible <= 0 || idSource == idCible)
        return;
    ExigerTransaction("Les travaux à prévoir d'une nouvelle version s'écrivent dans la transaction qui la crée.");
    // The copied lines point to the same works but are marked as recalls, so removing one from the
    // new version does not delete the work. The work also survives removal of the original line
    // while a copy points to it. As with the vehicles, a target that already has lines is left as
    // it is.
    Connexion().Executer(
        QStringLiteral("INSERT INTO PIECES_VENTE_TRAVAUX (ID_PIECE, ORDRE, ID_VEHICULE, ID_TRAVAIL, RAPPEL, LIBELLE, "
                       "URGENCE, DATE_ECHEANCE, KM_ECHEANCE, NOTE) "
                       "SELECT CAST(? AS BIGINT), S.ORDRE, S.ID_VEHICULE, S.ID_TRAVAIL, TRUE, S.LIBELLE, S.URGENCE, "
                       "S.DATE_ECHEANCE, S.KM_ECHEANCE, S.NOTE FROM PIECES_VENTE_TRAVAUX S WHERE S.ID_PIECE = ? "
                       "AND NOT EXISTS (SELECT 1 FROM PIECES_VENTE_TRAVAUX C WHERE C.ID_PIECE = ?) "
                       "ORDER BY S.ORDRE, S.ID_PIECE_TRAVAIL"),
        {idCible, idSource, idCible});
}

// The in-memory counterpart of CopierTravauxDocument. Id 0 makes each line a new row, and Rappel
// stops EnregistrerTravauxDocument from creating a second work for a line that has none.
QVector<TxTravailDePiece> TravauxPourCopie(const QVector<TxTravailDePiece>& lignes)
{
    QVector<TxTravailDePiece> r = lignes;
    for (TxTravailDePiece& t : r) {
        t.Id = 0;
        t.Rappel = true;
    }
    return r;
}

void FusionnerTravaux(QVector<TxTravailDePiece>& cible, const QVector<TxTravailDePiece>& source)
{
    for (const TxTravailDePiece& t : TravauxPourCopie(source)) {
        bool present = false;
        // Lines match through their work or, failing that, through the same vehicle and label. The
        // test above 0 keeps two lines without a work from matching through their shared 0.
        for (const TxTravailDePiece& c : cible)
            if ((t.IdTravail > 0 && c.IdTravail == t.IdTravail)
                || (c.IdVehicule == t.IdVehicule && MajusculesAscii(c.Libelle) == MajusculesAscii(t.Libelle))) {
                present = true;
                break;
            }
        if (!present)
            cible.push_back(t);
    }
}

QVector<TxTravailVehicule> TravauxAProposer(int32_t idVehicule, const QVector<TxTravailDePiece>& lignes,
                                            const QVector<int32_t>& faits)
{
    QVector<TxTravailVehicule> r;
    if (idVehicule <= 0)
        return r;
    // Leaves out works already on a line of the document or marked done in it but not saved yet.
    // The 0 of lines without a work matches no stored work.
    QSet<int32_t> exclus(faits.begin(), faits.end());
    for (const TxTravailDePiece& l : lignes)
        exclus.insert(l.IdTravail);
    for (const TxTravailVehicule& t : TxVehicules::TravauxDuVehicule(idVehicule))
        if (t.AFaire() && !exclus.contains(t.Id))
            r.push_back(t);
    return r;
}

int32_t VehiculeDuTravail(int32_t idTravail)
{
    if (idTravail <= 0)
        return 0;
    // 0 also stands for a work that no longer exists.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_VEHICULE FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"),
                                      {idTravail}, 0);
}

QString ImmatriculationDuVehicule(int32_t idVehicule, const QVector<TxVehiculeDePiece>& vehicules)
{
    if (idVehicule <= 0)
        return {};
    // The VIN stands in for a missing registration, and a vehicle that is not on the document
    // gives an empty text.
    for (const TxVehiculeDePiece& v : vehicules)
        if (v.IdVehicule == idVehicule)
            return v.Immatriculation.isEmpty() ? v.Vin : v.Immatriculation;
    return {};
}

QString TexteTravauxImprime(const QVector<TxTravailDePiece>& lignes, const QVector<TxVehiculeDePiece>& vehicules)
{
    QStringList r;
    for (const TxTravailDePiece& t : lignes) {
        QString texte = t.TexteImprime();
        if (texte.isEmpty())
            continue;
        // The vehicle is named only when there are several to tell apart, and the dash is set only
        // when there are several lines: "- AB-123-CD : Vidange, avant 900 km" with both. The dash
        // test counts the lines given, including those skipped for want of text.
        if (vehicules.size() > 1) {
            const QString immat = ImmatriculationDuVehicule(t.IdVehicule, vehicules);
            if (!immat.isEmpty())
                texte = immat + QStringLiteral(" : ") + texte;
        }
        if (lignes.size() > 1)
            texte = QStringLiteral("- ") + texte;
        r.push_back(texte);
    }
    return r.join(QStringLiteral("\r\n"));
}

QString AvisSuppressionTravaux(qint64 idPiece)
{
    if (idPiece <= 0)
        return {};
    // The join leaves out lines whose work is missing, and the state leaves out closed ones.
    // Recalled works count as well as those first noted here.
    const int n = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_TRAVAUX L JOIN TRAVAUX_A_PREVOIR W ON W.ID_TRAVAIL = L.ID_TRAVAIL "
                       "WHERE L.ID_PIECE = ? AND W.ETAT = 'A'"),
        {idPiece}, 0);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("Le travail à prévoir noté sur ce document reste dans la fiche du véhicule."),
                                  QStringLiteral("Les %d travaux à prévoir notés sur ce document restent dans la fiche de leur véhicule."),
                                  n),
                  {n});
}

} // namespace zov
