/*
 * Ties sales documents to the vehicle stock. Loading a document fills its module mode and the link
 * text of its lines, and saving writes both back, touching only what changed. The effects then
 * depend on the document's type: an order reserves vehicles, an invoice sells them and takes
 * trade-ins, a credit note lowers a recorded sale price. Orders and invoices work by difference:
 * the vehicles the lines ask for are set against the stock rows already carrying the document's
 * id, so applying twice is allowed and undoing means asking for nothing. Stock rows go through the
 * versioned write of TxParcVO, which expects the caller's transaction. Other modules reach this
 * code through hook pointers set at the end.
 */
#include "data/vehicles/VOPieces.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VORetours.h"
#include "data/vehicles/VOVentes.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// The value MODE holds for a stock document. A document without a row in VOVN_PIECES reads as an
// empty mode, so the two states are told apart by emptiness alone.
const QString Mode = QStringLiteral("VOVN");

// Asked at each load of a sales document: the statement is kept.
QString ModeStocke(qint64 idPiece)
{
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT MODE FROM VOVN_PIECES WHERE ID_PIECE = ?"));
    q->Lier(0, idPiece);
    // No row gives an empty string, which both callers take to mean an ordinary document.
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

// Stored links of the document's current lines, by line id.
QHash<qint64, QString> LiensStockes(qint64 idPiece)
{
    // The join goes through the lines the document has now, so a link whose line has been deleted
    // is not returned. The links come back as the text TxLienVO builds, which lets
    // EnregistrerLiens compare them directly with LienModule.
    QHash<qint64, QString> liens;
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT L.ID_LIGNE, L.ROLE, L.ID_VOVN, L.ID_VEHICULE, L.TYPE_TVA FROM VOVN_PIECES_LIGNES L"
        " JOIN PIECES_VENTE_LIGNES PL ON PL.ID_LIGNE = L.ID_LIGNE WHERE PL.ID_PIECE = ?"));
    q->LierPositions({idPiece});
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const qint64 id = q->Champ(0).Entier64();
        // Any role other than VENTE is read as a trade-in, which is keyed by the vehicle and its
        // VAT regime instead of a stock record.
        if (Rogner(q->Champ(1).Texte()).compare(QLatin1String("VENTE"), Qt::CaseInsensitive) == 0)
            liens.insert(id, TxLienVO::Vente(q->Champ(2).Entier()));
        else
            liens.insert(id, TxLienVO::Reprise(q->Champ(3).Entier(), Rogner(q->Champ(4).Texte())));
    }
    return liens;
}

// Digits in groups of three separated by a plain blank: 1 234 567.
QString EnMilliers(int32_t n)
{
    const QString chiffres = QString::number(n);
    QString r;
    for (int i = 0; i < chiffres.size(); ++i) {
        // A blank goes in when the characters still to come are a multiple of three: for 1234567
        // that is before index 1 (six left) and index 4 (three left). Expects a value above zero,
        // since a minus sign would be counted as a digit.
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            r += u' ';
        r += chiffres[i];
    }
    return r;
}

// First n characters, trimmed; NULL when nothing is left.
QVariant Coupe(const QString& t, int n) { return TexteOuNull(Rogner(t.left(n))); }
// An id of 0 in a record means none, so it is stored as NULL and not as a reference to row 0.
QVariant Id64OuNull(qint64 id) { return id > 0 ? QVariant(id) : QVariant(); }
// Used for the mileage: 0 is stored as NULL, so a mileage of zero and an unknown one are the same
// in the table.
QVariant EntierOuNull(int32_t n) { return n > 0 ? QVariant(n) : QVariant(); }

bool EgalSansCasse(const QString& a, const char* b) { return Rogner(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The vehicle of the file, or an empty record (Id 0) when it is gone.
TxVehicule VehiculeOuVide(int32_t id)
{
    // The count comes first so that Lire is only called for a row that exists. Callers test Id <=
    // 0 and give their own message naming the document line.
    if (id <= 0 || Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ?"),
                                              {id}, 0) == 0) {
        TxVehicule v;
        v.Vider();
        return v;
    }
    return TxVehicules::Lire(id);
}

// The versioned write of the stock store, refused when another workstation
// changed the row.
void EcrireParc(TxVehiculeParc& s) { TxParcVO::Ecrire(s, TxParcVO::Cessions(s)); }

// The statement must be a COUNT taking one integer parameter.
bool Existe(const QString& sql, int32_t id) { return Connexion().ScalaireEntier(sql, {id}, 0) > 0; }

// The sale price of a stock record: on the margin, the price including tax
// stands for both.
void PoserPrixVente(TxVehiculeParc& s, Monnaie ht, Monnaie ttc)
{
    // With ht 10 000 and ttc 12 000, a record under normal VAT keeps both figures, while one on
    // the margin stores 12 000 twice.
    s.PrixVenteHT = s.SurLaMarge() ? ttc : ht;
    s.PrixVenteTTC = ttc;
}

} // namespace

// Leaves the mode empty for purchases, unsaved documents and dossiers without the sales tables;
// the rest of the code reads that as having no stock vehicle.
void TxPiecesVO::ChargerLiens(TxPieceVente& piece)
{
    // Cleared before the tests, so a record loaded again does not keep the mode of its previous
    // content.
    piece.ModeModule.clear();
    if (piece.Id <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    piece.ModeModule = ModeStocke(piece.Id);
    if (piece.ModeModule.isEmpty())
        return;
    // Read only once the mode is known to be set, which spares ordinary documents a second query.
    // A line without a stored link gets an empty text, replacing whatever it held.
    const QHash<qint64, QString> liens = LiensStockes(piece.Id);
    for (TxLigneVente& l : piece.Lignes)
        l.LienModule = liens.value(l.Id);
}

// Brings the stored mode and links in line with the document. The stored links are put in a map,
// each line that keeps or renews its link takes its entry out, and what remains at the end is
// deleted. The lines must already have their ids, as the links are keyed by them.
void TxPiecesVO::EnregistrerLiens(qint64 idPiece, const TxPieceVente& piece)
{
    if (idPiece <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    // Empty when the document no longer counts as a stock document; the loop below then skips the
    // lines and the stored links found end up deleted.
    const QString voulu = TxVentesVO::EstPieceVO(piece) ? Mode : QString();
    bool avecLien = false;
    for (const TxLigneVente& l : piece.Lignes)
        avecLien = avecLien || !TxLienVO::De(l.LienModule).Role.isEmpty();
    const QString stocke = ModeStocke(idPiece);
    // Ordinary documents stop here after a single read. A link on any line is enough to go on,
    // even with no mode wanted or stored.
    if (voulu.isEmpty() && stocke.isEmpty() && !avecLien)
        return;
    TxConnexion& c = Connexion();
    if (voulu != stocke) {
        if (!voulu.isEmpty())
            c.Executer(QStringLiteral("UPDATE OR INSERT INTO VOVN_PIECES (ID_PIECE, MODE) VALUES (?, ?) MATCHING (ID_PIECE)"),
                       {idPiece, voulu});
        else
            c.Executer(QStringLiteral("DELETE FROM VOVN_PIECES WHERE ID_PIECE = ?"), {idPiece});
    }
    // Starts as the links now stored and shrinks to those that must go.
    QHash<qint64, QString> restants = LiensStockes(idPiece);
    for (const TxLigneVente& l : piece.Lignes) {
        if (l.Id < 1)
            continue;
        const TxLienVO lien = TxLienVO::De(l.LienModule);
        // Skipping a line leaves its stored link in the map, so a line that lost its role also
        // loses its row below.
        if (voulu.isEmpty() || lien.Role.isEmpty())
            continue;
        // A link to a stock record or vehicle deleted in the meantime is not written, and an
        // earlier row for it stays in the map and is removed.
        if (lien.EstVente()
                ? !Existe(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), lien.IdParc)
                : !Existe(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ?"), lien.IdVehicule))
            continue;
        const auto it = restants.constFind(l.Id);
        if (it != restants.constEnd()) {
            // An unchanged link needs no statement, so saving a document again without touching
            // its vehicles writes nothing here. The entry is taken out of the map in both cases,
            // otherwise the last loop would delete the row just written.
            const bool pareil = it.value().compare(Rogner(l.LienModule), Qt::CaseInsensitive) == 0;
            restants.erase(it);
            if (pareil)
                continue;
        }
        auto q = c.Requete(QStringLiteral("UPDATE OR INSERT INTO VOVN_PIECES_LIGNES (ID_LIGNE, ROLE, ID_VOVN, "
                                          "ID_VEHICULE, TYPE_TVA) VALUES (:L, :R, :P, :V, :T) MATCHING (ID_LIGNE)"));
        q->Lier(QStringLiteral("L"), l.Id);
        q->Lier(QStringLiteral("R"), lien.Role);
        // The two roles fill different columns: a sale only ID_VOVN, a trade-in only ID_VEHICULE
        // and TYPE_TVA. The unused ones are set to NULL so that a line changing role keeps nothing
        // of the old one.
        q->Lier(QStringLiteral("P"), lien.EstVente() ? IdOuNull(lien.IdParc) : QVariant());
        q->Lier(QStringLiteral("V"), lien.EstVente() ? QVariant() : IdOuNull(lien.IdVehicule));
        q->Lier(QStringLiteral("T"), lien.EstVente() ? QVariant() : QVariant(lien.TypeTva));
        q->Executer();
    }
    // What is left belongs to lines that no longer carry a valid link.
    for (auto it = restants.constBegin(); it != restants.constEnd(); ++it)
        c.Executer(QStringLiteral("DELETE FROM VOVN_PIECES_LIGNES WHERE ID_LIGNE = ?"), {it.key()});
}

// Carries the mode and links of a document over to its new version. The lines of the new version
// must already be saved, because they are looked up in the table.
void TxPiecesVO::CopierLiens(qint64 idAncienne, qint64 idNouvelle)
{
    if (idAncienne <= 0 || idNouvelle <= 0 || !TxVentesVO::Disponible())
        return;
    TxConnexion& c = Connexion();
    // NOT EXISTS leaves a mode already stored for the new version alone, so a second call adds
    // nothing.
    c.Executer(QStringLiteral("INSERT INTO VOVN_PIECES (ID_PIECE, MODE) SELECT ?, A.MODE FROM VOVN_PIECES A"
                              " WHERE A.ID_PIECE = ? AND NOT EXISTS (SELECT 1 FROM VOVN_PIECES N WHERE N.ID_PIECE = ?)"),
               {idNouvelle, idAncienne, idNouvelle});
    // Lines are paired by ORDRE, since their ids differ between versions: the link of the old line
    // at order 3 goes to the new line at order 3. An old line with no counterpart at the same
    // order passes nothing on.
    c.Executer(QStringLiteral(
                   "INSERT INTO VOVN_PIECES_LIGNES (ID_LIGNE, ROLE, ID_VOVN, ID_VEHICULE, TYPE_TVA)"
                   " SELECT NL.ID_LIGNE, L.ROLE, L.ID_VOVN, L.ID_VEHICULE, L.TYPE_TVA FROM VOVN_PIECES_LIGNES L"
                   " JOIN PIECES_VENTE_LIGNES AL ON AL.ID_LIGNE = L.ID_LIGNE"
                   " JOIN PIECES_VENTE_LIGNES NL ON NL.ID_PIECE = ? AND NL.ORDRE = AL.ORDRE"
                   " WHERE AL.ID_PIECE = ?"
                   " AND NOT EXISTS (SELECT 1 FROM VOVN_PIECES_LIGNES X WHERE X.ID_LIGNE = NL.ID_LIGNE)"),
               {idNouvelle, idAncienne});
}

QString TxPiecesVO::NumeroPiece(qint64 idPiece, const TxPieceVente& piece)
{
    // The number in the table wins over the one in memory, which serves only when the table has
    // none. The cut to 30 characters matches what EcrireVente stores in NUMERO_VENTE and
    // NUMERO_REPRISE.
    QString n = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                  {idPiece}, QString()));
    if (n.isEmpty())
        n = Rogner(piece.Numero);
    return n.left(30);
}

// Writes the sales group, by a plain UPDATE without a version check. Callers therefore run
// EcrireParc first: it refuses a row changed elsewhere and gives a new record the id this
// statement needs. The listed columns are all overwritten, so the record must have been read in
// full beforehand.
void TxPiecesVO::EcrireVente(const TxVehiculeParc& s)
{
    auto q = Connexion().Requete(QStringLiteral(
        "UPDATE VOVN_VEHICULES SET ID_TIERS_ACHETEUR = :IDA, ACHETEUR = :ACH, ACHETEUR_ADRESSE = :ADR,"
        " DATE_VENTE = :DV, KM_VENTE = :KM, ID_PIECE_VENTE = :PV, NUMERO_VENTE = :NV,"
        " STATUT_AVANT_VENTE = :SAV, PRIX_DEMANDE_HT = :PDHT, PRIX_DEMANDE_TTC = :PDTTC,"
        " ID_PIECE_REPRISE = :PR, NUMERO_REPRISE = :NR WHERE ID_VOVN = :ID"));
    q->Lier(QStringLiteral("IDA"), IdOuNull(s.IdAcheteur));
    q->Lier(QStringLiteral("ACH"), Coupe(s.Acheteur, 80));
    q->Lier(QStringLiteral("ADR"), Coupe(s.AcheteurAdresse, 250));
    // An unset date has no positive day count and is stored as NULL; a set one loses its time.
    q->Lier(QStringLiteral("DV"), s.DateVente.Jours() > 0 ? DateOuNull(s.DateVente.SansHeure()) : QVariant());
    q->Lier(QStringLiteral("KM"), EntierOuNull(s.KmVente));
    q->Lier(QStringLiteral("PV"), Id64OuNull(s.IdPieceVente));
    q->Lier(QStringLiteral("NV"), Coupe(s.NumeroVente, 30));
    q->Lier(QStringLiteral("SAV"), TexteOuNull(s.StatutAvantVente));
    q->Lier(QStringLiteral("PDHT"), QVariant::fromValue(s.PrixDemandeHT));
    q->Lier(QStringLiteral("PDTTC"), QVariant::fromValue(s.PrixDemandeTTC));
    q->Lier(QStringLiteral("PR"), Id64OuNull(s.IdPieceReprise));
    q->Lier(QStringLiteral("NR"), Coupe(s.NumeroReprise, 30));
    q->Lier(QStringLiteral("ID"), s.Id);
    q->Executer();
}

void TxPiecesVO::AppliquerPiece(qint64 idPiece, const TxPieceVente& piece) { AppliquerEffets(idPiece, piece, false); }

void TxPiecesVO::DefairePiece(qint64 idPiece, const TxPieceVente& piece) { AppliquerEffets(idPiece, piece, true); }

// For an invoice, works out the vehicles its lines ask for and the rows it already holds, undoes
// those no longer asked for, then applies the others. If an invoice moves from vehicle A to
// vehicle B, A is put through DefaireVente and B is then sold. With annulation set nothing is
// asked for, so whatever the invoice holds is undone.
void TxPiecesVO::AppliquerEffets(qint64 idPiece, const TxPieceVente& piece, bool annulation)
{
    if (idPiece <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    // Orders are handled before the test on the sale columns, because they depend on the
    // reservation columns, which AppliquerCommande checks itself.
    if (piece.EstCommande()) {
        AppliquerCommande(idPiece, piece, annulation);
        return;
    }
    // A dossier whose stock predates the sale columns holds no sale.
    if (!TxParcVO::AvecVentes())
        return;
    if (piece.EstAvoir()) {
        AppliquerAvoir(idPiece, piece, annulation);
        return;
    }
    // Document types other than order, credit note and invoice leave the stock as it is.
    if (!piece.EstFacture())
        return;
    const bool vo = TxVentesVO::EstPieceVO(piece);
    // Checked before the first write, and not when undoing, so that a deposit with the wrong VAT
    // cannot block a cancellation.
    if (!annulation && vo)
        ControlerAcomptes(idPiece, piece);
    QVector<TxVoulu> voulus;
    if (!annulation && vo) {
        for (const TxLigneVente& l : piece.Lignes) {
            const TxLienVO lien = TxLienVO::De(l.LienModule);
            if (lien.Role.isEmpty() || !l.Compte())
                continue;
            // The same vehicle may be both sold and taken in on one invoice, since the role is
            // part of the comparison; the same role twice for one vehicle is refused.
            for (const TxVoulu& v : voulus)
                if (v.Lien.Role == lien.Role && v.Lien.IdParc == lien.IdParc && v.Lien.IdVehicule == lien.IdVehicule)
                    throw EZov(Format(Traduire("%s est deux fois sur ce document : une ligne par véhicule."),
                                      {Rogner(l.Reference)}));
            voulus << TxVoulu{lien, l};
        }
    }
    struct Tenu {
        int32_t IdParc;
        int32_t IdVehicule;
    };
    QVector<Tenu> vendus, repris;
    {
        // One row can match on both columns, so it is tested for each and may enter both lists.
        // The inner block closes the query before the undo methods write to the same table.
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_VOVN, ID_VEHICULE, ID_PIECE_VENTE, ID_PIECE_REPRISE "
                                                    "FROM VOVN_VEHICULES WHERE ID_PIECE_VENTE = :P OR ID_PIECE_REPRISE = :P"));
        q->Lier(QStringLiteral("P"), idPiece);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const Tenu t{q->Champ(0).Entier(), q->Champ(1).Entier()};
            if (q->Champ(2).Entier64() == idPiece)
                vendus << t;
            if (q->Champ(3).Entier64() == idPiece)
                repris << t;
        }
    }
    if (voulus.isEmpty() && vendus.isEmpty() && repris.isEmpty())
        return;
    // Undoing comes before applying, so a vehicle dropped from the invoice is released before the
    // remaining lines are processed. Sales are matched by stock record.
    for (const Tenu& t : vendus)
        if (std::none_of(voulus.cbegin(), voulus.cend(),
                         [&](const TxVoulu& v) { return v.Lien.EstVente() && v.Lien.IdParc == t.IdParc; }))
            DefaireVente(t.IdParc);
    // Trade-ins are matched by vehicle, because their link is made before the stock record exists
    // and does not hold its id.
    for (const Tenu& t : repris)
        if (std::none_of(voulus.cbegin(), voulus.cend(),
                         [&](const TxVoulu& v) { return v.Lien.EstReprise() && v.Lien.IdVehicule == t.IdVehicule; }))
            DefaireReprise(t.IdParc);
    if (voulus.isEmpty())
        return;
    const QString numero = NumeroPiece(idPiece, piece);
    for (const TxVoulu& v : voulus) {
        if (v.Lien.EstVente())
            AppliquerVente(idPiece, piece, v.Ligne, v.Lien.IdParc, numero);
        else if (v.Lien.EstReprise())
            AppliquerReprise(idPiece, piece, v.Ligne, v.Lien, numero);
    }
}

// Makes sure the deposit invoices behind this invoice were issued with the same kind of VAT as the
// sale: none for a vehicle on the margin, some otherwise. Skipped when no deposit was invoiced or
// no line sells a vehicle.
void TxPiecesVO::ControlerAcomptes(qint64 idPiece, const TxPieceVente& piece)
{
    TxLigneVente vente;
    if (piece.AcomptesFactures.EstNul() || !TxVentesVO::LigneDeVente(piece, vente))
        return;
    const bool marge = EgalSansCasse(vente.CodeTva, "MARGE");
    const QString r = Rogner(vente.Reference);
    TxConnexion& c = Connexion();
    qint64 origine = piece.IdPieceOrigine;
    // Climbs from the document to its origin, then to the origin's origin, looking for deposits
    // attached at each step. The limit of four steps also ends the walk should the chain loop back
    // on itself.
    for (int tour = 0; tour < 4 && origine > 0; ++tour) {
        // The first article line by ORDRE stands for the VAT of the whole deposit. A deposit
        // counts if it is VALIDE or was deducted by this very invoice, so the check still sees it
        // when the invoice is applied again. The "+ 0" keeps Firebird from using an index on
        // ID_PIECE for the sort.
        auto q = c.Requete(QStringLiteral(
            "SELECT A.NUMERO, (SELECT FIRST 1 L.CODE_TVA FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = A.ID_PIECE"
            " AND L.TYPE_LIGNE = 'ARTICLE' ORDER BY L.ORDRE) AS CODE_TVA,"
            " (SELECT FIRST 1 L.TAUX_TVA FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = A.ID_PIECE"
            " AND L.TYPE_LIGNE = 'ARTICLE' ORDER BY L.ORDRE) AS TAUX_TVA"
            " FROM PIECES_VENTE A WHERE A.TYPE_PIECE = 'ACOCLI' AND A.ID_PIECE_ORIGINE = :O"
            " AND (A.ETAT = 'VALIDE' OR A.ID_DEDUITE_PAR = :F)"
            " AND UPPER(TRIM(COALESCE(A.SUIVI, ''))) <> 'ANNULE' ORDER BY A.ID_PIECE + 0"));
        q->Lier(QStringLiteral("O"), origine);
        q->Lier(QStringLiteral("F"), idPiece);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const QString numero = Rogner(q->Champ(0).Texte());
            const double taux = q->Champ(2).Double();
            // A rate below 0.00005 counts as zero, which absorbs rounding in the stored value.
            // With a sale on the margin, a deposit at 20 % is refused; with a sale at 20 %, a
            // deposit coded MARGE or at 0 % is.
            const bool sansTva = EgalSansCasse(q->Champ(1).Texte(), "MARGE") || std::abs(taux) < 0.00005;
            if (marge && !sansTva)
                throw EZov(Format(Traduire("La facture d'acompte %s est partie avec %s %% de TVA, et %s se vend à la "
                                           "TVA sur la marge, sans TVA. Faites d'abord l'avoir de cette facture "
                                           "d'acompte, refaites-la, puis numérotez la facture."),
                                  {numero, FormaterAuPlus(taux, 2), r}));
            if (!marge && sansTva)
                throw EZov(Format(Traduire("La facture d'acompte %s est partie sans TVA, et %s se vend avec %s %% de "
                                           "TVA. Faites d'abord l'avoir de cette facture d'acompte, refaites-la, puis "
                                           "numérotez la facture."),
                                  {numero, r, FormaterAuPlus(vente.TauxTva, 2)}));
        }
        q.reset();
        // An origin that is missing gives 0 and ends the loop.
        origine = c.ScalaireInt64(QStringLiteral("SELECT ID_PIECE_ORIGINE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                  {origine}, 0);
    }
}

// Marks the stock record as sold by this invoice and makes the buyer the vehicle's customer. The
// refusals come first, before anything is written.
void TxPiecesVO::AppliquerVente(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, int32_t idParc,
                                const QString& numero)
{
    const QString r = Rogner(ligne.Reference);
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0)
        throw EZov(Format(Traduire("La ligne « %s » vend un véhicule qui n'est plus dans le parc VO/VN."), {r}));
    // True when this invoice already sold the vehicle and is being applied again: the refusals
    // about status and reservation no longer concern it, and the state saved before the sale must
    // be left alone.
    const bool meme = s.Statut == QLatin1String("VENDU") && s.IdPieceVente == idPiece;
    if (!meme && s.Statut == QLatin1String("VENDU"))
        throw EZov(Format(Traduire("%s est déjà vendu, par la facture %s."), {r, s.NumeroVente}));
    // VENDU was dealt with just above, so this catches SORTI and ANNULE. DETRUIT is not a closed
    // status and has its own test below.
    if (!meme && s.Ferme())
        throw EZov(Format(Traduire("%s est sorti du parc VO/VN : il ne se vend plus."), {r}));
    if (!meme && TxParcVO::AvecReservations()) {
        const QString refus = TxParcVO::RefusReservation(s, piece.IdTiers, r);
        if (!refus.isEmpty())
            throw EZov(refus);
    }
    if (s.Statut == QLatin1String("DETRUIT"))
        throw EZov(Format(Traduire("%s est détruit : il ne se vend plus."), {r}));
    if (std::abs(ligne.Quantite - 1) > 0.00005)
        throw EZov(Format(Traduire("%s : un véhicule se vend à l'unité, une ligne par véhicule."), {r}));
    if (s.SurLaMarge() && std::abs(ligne.TauxTva) > 0.00005)
        throw EZov(Format(Traduire("%s est à la TVA sur la marge : sa ligne ne porte pas de TVA."), {r}));
    if (ligne.MontantTtc < Monnaie())
        throw EZov(Format(Traduire("%s : le prix de vente ne peut pas être négatif."), {r}));
    if (piece.IdTiers <= 0)
        throw EZov(Traduire("Choisissez l'acheteur."));
    TxVehicule v = VehiculeOuVide(s.IdVehicule);
    if (v.Id <= 0)
        throw EZov(Format(Traduire("%s n'est plus au fichier."), {r}));
    // Kept once, at the first application, for a later return to stock. On a second pass the
    // record already holds VENDU and the invoiced price, and copying them would lose the earlier
    // status and the asking price.
    if (!meme) {
        s.StatutAvantVente = s.Statut;
        s.PrixDemandeHT = s.PrixVenteHT;
        s.PrixDemandeTTC = s.PrixVenteTTC;
        s.KmVente = v.Kilometrage;
    }
    s.Statut = QStringLiteral("VENDU");
    s.DateSortie = piece.DatePiece.SansHeure();
    s.DateVente = piece.DatePiece.SansHeure();
    // The price the invoice charges, its discounts given, less what its
    // credit notes have taken back since.
    Monnaie ht = ligne.MontantHt, ttc = ligne.MontantTtc, repris, reprisTtc;
    // The line's own amounts set above stand if no price is found. The excluded id of 0 matches no
    // document, so all valid credit notes count: 12 000 invoiced and 500 credited gives 11 500.
    PrixDuVehicule(piece, s.Id, ht, ttc);
    ReprisParAvoirs(s.Id, idPiece, 0, repris, reprisTtc);
    PoserPrixVente(s, ht - repris, ttc - reprisTtc);
    // A sale on the margin has no VAT rate on its line, so the rate of the record is left
    // unchanged.
    if (!s.SurLaMarge())
        s.TauxTvaVente = ligne.TauxTva;
    s.IdAcheteur = piece.IdTiers;
    QString nom, adresse;
    bool fournisseur = false;
    // If the customer's details cannot be found, the buyer's name and address already in the
    // record stay.
    if (TxParcVO::IdentiteTiers(piece.IdTiers, nom, adresse, fournisseur)) {
        s.Acheteur = nom;
        s.AcheteurAdresse = adresse;
    }
    s.IdPieceVente = idPiece;
    s.NumeroVente = numero;
    // Must come before the write, which stores the police number with the rest of the row.
    TxParcVO::NumeroterPolice(s);
    EcrireParc(s);
    EcrireVente(s);
    v = VehiculeOuVide(s.IdVehicule);
    // The vehicle file is saved only when the owner really changes.
    if (v.Id > 0 && v.IdClient != piece.IdTiers) {
        v.IdClient = piece.IdTiers;
        TxVehicules::Enregistrer(v);
    }
}

// Gives the invoiced price of the first counted line selling this stock record. When it returns
// false, ht and ttc keep the caller's values, on which AppliquerVente and AppliquerAvoir both
// rely. The line's index is passed on because PrixFacture works on the whole document.
bool TxPiecesVO::PrixDuVehicule(const TxPieceVente& piece, int32_t idParc, Monnaie& ht, Monnaie& ttc)
{
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        const TxLienVO lien = TxLienVO::De(piece.Lignes[i].LienModule);
        if (lien.EstVente() && lien.IdParc == idParc && piece.Lignes[i].Compte()) {
            TxVentesVO::PrixFacture(piece, i, ht, ttc);
            return true;
        }
    }
    return false;
}

// Adds up what credit notes on this invoice have taken back for one vehicle, leaving out drafts
// and cancelled ones. idExclu lets a credit note being applied or undone be left out, whatever its
// stored state.
void TxPiecesVO::ReprisParAvoirs(int32_t idParc, qint64 idFacture, qint64 idExclu, Monnaie& ht, Monnaie& ttc)
{
    ht = Monnaie();
    ttc = Monnaie();
    QVector<qint64> avoirs;
    {
        // DISTINCT is needed because a credit note with several matching lines would otherwise be
        // counted once per line. The invoice may be named as origin by the line or by the credit
        // note itself.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT DISTINCT P.ID_PIECE FROM PIECES_VENTE P JOIN PIECES_VENTE_LIGNES L ON L.ID_PIECE = P.ID_PIECE"
            " JOIN VOVN_PIECES_LIGNES V ON V.ID_LIGNE = L.ID_LIGNE"
            " WHERE P.TYPE_PIECE = 'AVOCLI' AND P.ETAT <> 'BROUILLON' AND UPPER(TRIM(COALESCE(P.SUIVI, ''))) <> 'ANNULE'"
            " AND V.ROLE = 'VENTE' AND V.ID_VOVN = :V AND P.ID_PIECE <> :X"
            " AND (L.ID_PIECE_ORIGINE = :F OR P.ID_PIECE_ORIGINE = :F)"));
        q->Lier(QStringLiteral("V"), idParc);
        q->Lier(QStringLiteral("X"), idExclu);
        q->Lier(QStringLiteral("F"), idFacture);
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            avoirs << q->Champ(0).Entier64();
    }
    // The documents are loaded after the query has closed. The sums are positive when the credit
    // notes lower the price, since callers subtract them.
    for (const qint64 id : avoirs) {
        Monnaie h, t;
        if (PrixDuVehicule(TxPiecesVente::Charger(id), idParc, h, t)) {
            ht += h;
            ttc += t;
        }
    }
}

// Recomputes the sale price from the invoice and its credit notes instead of adjusting the current
// price, so repeating the call gives the same result. Invoice 12 000, another credit note 500,
// this one 1 000: applying gives 10 500, undoing gives 11 500. The vehicle stays sold either way.
void TxPiecesVO::AppliquerAvoir(qint64 idAvoir, const TxPieceVente& avoir, bool annulation)
{
    if (!TxVentesVO::EstPieceVO(avoir))
        return;
    QVector<int32_t> faits;
    for (const TxLigneVente& l : avoir.Lignes) {
        const TxLienVO lien = TxLienVO::De(l.LienModule);
        // PrixDuVehicule reads one line per vehicle, so further lines for the same stock record
        // are passed over.
        if (!lien.EstVente() || !l.Compte() || faits.contains(lien.IdParc))
            continue;
        faits << lien.IdParc;
        // A line's own origin wins over the document's, as one credit note may cover lines from
        // several invoices.
        const qint64 facture = l.IdPieceOrigine > 0 ? l.IdPieceOrigine : avoir.IdPieceOrigine;
        TxVehiculeParc s = TxParcVO::Lire(lien.IdParc);
        // Put back in the stock, or sold since by another invoice: its price is not this one's.
        if (facture <= 0 || s.Id <= 0 || s.Statut != QLatin1String("VENDU") || s.IdPieceVente != facture)
            continue;
        Monnaie ht, ttc;
        if (!PrixDuVehicule(TxPiecesVente::Charger(facture), s.Id, ht, ttc))
            continue;
        Monnaie reprisHt, reprisTtc;
        // This credit note is left out here and subtracted separately below, so it counts once
        // when applied and not at all when undone.
        ReprisParAvoirs(s.Id, facture, idAvoir, reprisHt, reprisTtc);
        ht -= reprisHt;
        ttc -= reprisTtc;
        if (!annulation) {
            Monnaie h, t;
            // Without a priced line h and t stay at zero and the price does not move.
            PrixDuVehicule(avoir, s.Id, h, t);
            ht -= h;
            ttc -= t;
        }
        PoserPrixVente(s, ht, ttc);
        EcrireParc(s);
    }
}

// Takes a customer's vehicle into the stock against the invoice, or updates the record an earlier
// pass created. The line must have a quantity of -1 and a negative amount.
void TxPiecesVO::AppliquerReprise(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne,
                                  const TxLienVO& lien, const QString& numero)
{
    const QString r = Rogner(ligne.Reference);
    TxVehicule v = VehiculeOuVide(lien.IdVehicule);
    if (v.Id <= 0)
        throw EZov(Format(Traduire("La ligne « %s » reprend un véhicule qui n'est plus au fichier."), {r}));
    if (std::abs(ligne.Quantite + 1) > 0.00005)
        throw EZov(Format(Traduire("%s : une reprise se fait à l'unité, une ligne par véhicule."), {r}));
    // The signs are turned round: a line of -3 000 becomes a purchase price of 3 000.
    const Monnaie ht = -ligne.MontantHt;
    const Monnaie ttc = -ligne.MontantTtc;
    if (ttc <= Monnaie())
        throw EZov(Format(Traduire("%s : la valeur d'une reprise vient en moins sur la facture."), {r}));
    if (piece.IdTiers <= 0)
        throw EZov(Traduire("Choisissez l'acheteur."));
    // A record this invoice already created for the vehicle is reused, otherwise saving the
    // invoice again would enter the vehicle twice.
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 ID_VOVN FROM VOVN_VEHICULES WHERE ID_PIECE_REPRISE = ? "
                                                "AND ID_VEHICULE = ? ORDER BY ID_VOVN + 0"));
    q->LierPositions({idPiece, v.Id});
    const int32_t existant = q->Ouvrir() ? q->Champ(0).Entier() : 0;
    q.reset();
    TxVehiculeParc s;
    if (existant <= 0) {
        if (TxParcVO::LireEnStock(v.Id).Id > 0)
            throw EZov(Format(Traduire("%s est déjà dans le parc VO/VN."), {r}));
        // A vehicle with no customer in the file is accepted; one belonging to somebody else is
        // not.
        if (v.IdClient > 0 && v.IdClient != piece.IdTiers)
            throw EZov(Format(Traduire("%s n'est pas un véhicule de ce client : il ne se reprend pas sur sa facture."),
                              {r}));
        // The vehicle leaves the customer's name as it enters the stock.
        if (v.IdClient > 0) {
            v.IdClient = 0;
            TxVehicules::Enregistrer(v);
        }
        s = TxParcVO::Nouveau(QStringLiteral("VO"));
        s.IdVehicule = v.Id;
        s.EtiquetteEnergie = TxParcVO::DerniereEtiquetteEnergie(v.Id);
        s.Statut = QStringLiteral("PREPARATION");
        s.Origine = QStringLiteral("REPRISE");
        s.FactureAchat = false;
        s.DateEntree = piece.DatePiece.SansHeure();
        s.KmAchat = v.Kilometrage;
        s.IdVendeur = piece.IdTiers;
        QString nom, adresse;
        bool fournisseur = false;
        if (TxParcVO::IdentiteTiers(piece.IdTiers, nom, adresse, fournisseur)) {
            s.Vendeur = nom.left(80);
            s.VendeurAdresse = adresse;
        }
    } else {
        s = TxParcVO::Lire(existant);
        // A trade-in since sold, taken out or destroyed keeps its figures, even if the invoice
        // line has changed.
        if (s.Bloque())
            return;
    }
    s.DateAchat = piece.DatePiece.SansHeure();
    // Any regime other than TVA is treated as the margin. For a line of 2 500 before tax and 3 000
    // with 20 % tax, TVA stores both amounts and the rate, while the margin stores 3 000 twice
    // with a rate of 0.
    if (EgalSansCasse(lien.TypeTva, "TVA")) {
        s.TypeTva = QStringLiteral("TVA");
        s.PrixAchatHT = ht;
        s.TauxTvaAchat = ligne.TauxTva;
        s.PrixAchatTTC = ttc;
        s.TauxTvaMarge = 0;
        // A rate already chosen for the resale is kept; the default only fills a missing one. The
        // same goes for the margin rate below.
        if (s.TauxTvaVente <= 0)
            s.TauxTvaVente = TauxTvaParDefautVO();
    } else {
        s.TypeTva = QStringLiteral("MARGE");
        s.PrixAchatTTC = ttc;
        s.PrixAchatHT = ttc;
        s.TauxTvaAchat = 0;
        if (s.TauxTvaMarge <= 0)
            s.TauxTvaMarge = TauxTvaParDefautVO();
    }
    s.IdPieceReprise = idPiece;
    s.NumeroReprise = numero;
    TxParcVO::NumeroterPolice(s);
    // The order matters for a new record: this write gives it its id, and EcrireVente finds the
    // row by that id to store the trade-in's document and number.
    EcrireParc(s);
    EcrireVente(s);
    v = VehiculeOuVide(s.IdVehicule);
    if (v.Id > 0) {
        v.DateAchat = s.DateAchat;
        // The base cost does not depend on internal transfers, so zero is passed: it is the price
        // with tax on the margin and without tax otherwise.
        v.PrixAchat = s.Chiffres(Monnaie()).BaseRevient;
        v.AcheteA = Rogner(s.Vendeur).left(80);
        TxVehicules::Enregistrer(v);
    }
}

// Reserves the vehicles on an order and frees those it no longer asks for. Does nothing in a
// dossier without the reservation columns.
void TxPiecesVO::AppliquerCommande(qint64 idPiece, const TxPieceVente& piece, bool annulation)
{
    if (!TxParcVO::AvecReservations())
        return;
    QVector<TxVoulu> voulus;
    // A cancelled order asks for nothing, just like an undone one, so the vehicles it holds are
    // freed below.
    if (!annulation && TxVentesVO::EstPieceVO(piece)
        && Rogner(piece.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) != 0) {
        for (const TxLigneVente& l : piece.Lignes) {
            const TxLienVO lien = TxLienVO::De(l.LienModule);
            // Trade-in lines reserve nothing, and a line marked Solde no longer holds its vehicle.
            if (!lien.EstVente() || !l.Compte() || l.Solde)
                continue;
            for (const TxVoulu& v : voulus)
                if (v.Lien.IdParc == lien.IdParc)
                    throw EZov(Format(Traduire("%s est deux fois sur ce document : une ligne par véhicule."),
                                      {Rogner(l.Reference)}));
            voulus << TxVoulu{lien, l};
        }
    }
    QVector<int32_t> reserves;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_VOVN FROM VOVN_VEHICULES WHERE ID_PIECE_COMMANDE = ?"));
    q->LierPositions({idPiece});
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        reserves << q->Champ(0).Entier();
    if (voulus.isEmpty() && reserves.isEmpty())
        return;
    // Vehicles dropped from the order are freed before the remaining ones are reserved.
    for (const int32_t id : reserves) {
        if (std::none_of(voulus.cbegin(), voulus.cend(), [&](const TxVoulu& v) { return v.Lien.IdParc == id; }))
            LibererReservation(id, idPiece);
    }
    if (voulus.isEmpty())
        return;
    const QString numero = NumeroPiece(idPiece, piece);
    for (const TxVoulu& v : voulus)
        Reserver(idPiece, piece, v.Ligne, v.Lien.IdParc, numero);
}

// Puts a stock vehicle in RESERVE for the order's customer. It also runs for a vehicle this order
// already holds, to refresh customer, dates and number.
void TxPiecesVO::Reserver(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, int32_t idParc,
                          const QString& numero)
{
    const QString r = Rogner(ligne.Reference);
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0)
        throw EZov(Format(Traduire("La ligne « %s » commande un véhicule qui n'est plus dans le parc VO/VN."), {r}));
    const bool meme = s.IdPieceCommande == idPiece;
    // Once the ordered vehicle has been sold, the order has nothing left to reserve. Without this
    // return, saving the order again would fail on the next test.
    if (meme && s.Statut == QLatin1String("VENDU"))
        return;
    if (s.Statut == QLatin1String("VENDU"))
        throw EZov(Format(Traduire("%s est déjà vendu, par la facture %s."), {r, s.NumeroVente}));
    if (s.Ferme())
        throw EZov(Format(Traduire("%s est sorti du parc VO/VN : il ne se vend plus."), {r}));
    if (s.Statut == QLatin1String("DETRUIT"))
        throw EZov(Format(Traduire("%s est détruit : il ne se vend plus."), {r}));
    if (std::abs(ligne.Quantite - 1) > 0.00005)
        throw EZov(Format(Traduire("%s : un véhicule se vend à l'unité, une ligne par véhicule."), {r}));
    if (piece.IdTiers <= 0)
        throw EZov(Traduire("Choisissez l'acheteur."));
    if (!meme) {
        const QString refus = TxParcVO::RefusReservation(s, piece.IdTiers, r);
        if (!refus.isEmpty())
            throw EZov(refus);
        // Saved only when the order first takes the vehicle. If it was already reserved, going
        // back to RESERVE would leave it reserved for nobody, so VENTE is kept instead; a vehicle
        // in PREPARATION will return to PREPARATION.
        s.StatutAvantReservation = s.Reserve() ? QStringLiteral("VENTE") : s.Statut;
    }
    s.Statut = QStringLiteral("RESERVE");
    s.IdReserve = piece.IdTiers;
    QString nom, adresse;
    bool fournisseur = false;
    // Unlike the buyer in AppliquerVente, the name is emptied when the customer is not found.
    s.ReservePour = TxParcVO::IdentiteTiers(piece.IdTiers, nom, adresse, fournisseur) ? nom.left(80) : QString();
    s.DateReservation = piece.DatePiece.SansHeure();
    s.IdPieceCommande = idPiece;
    s.NumeroCommande = numero;
    s.LivraisonPrevue = piece.DateLivraison.SansHeure();
    EcrireParc(s);
}

void TxPiecesVO::LibererReservation(int32_t idParc, qint64 idPiece)
{
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    // Leaves the record alone if it is gone, is now held by another order, or is no longer
    // reserved, for instance because it has been sold.
    if (s.Id <= 0 || s.IdPieceCommande != idPiece || !s.Reserve())
        return;
    const QString avant = Rogner(s.StatutAvantReservation);
    // An empty or RESERVE status cannot be gone back to, so the vehicle returns to VENTE; any
    // other saved status is restored as it was.
    s.Statut = avant.isEmpty() || avant == QLatin1String("RESERVE") ? QStringLiteral("VENTE") : avant;
    s.IdReserve = 0;
    s.ReservePour.clear();
    s.DateReservation = DateHeure();
    // With the order's id cleared, AppliquerCommande no longer finds this record among those the
    // order holds.
    s.IdPieceCommande = 0;
    s.NumeroCommande.clear();
    s.LivraisonPrevue = DateHeure();
    s.StatutAvantReservation.clear();
    EcrireParc(s);
}

// Turns an energy code into its label, whatever its case: " go " gives Gazole. A code not in the
// table comes back trimmed but otherwise unchanged, so the text still shows on the document.
QString TxPiecesVO::LibelleEnergie(const QString& code)
{
    static const struct {
        const char* code;
        const char* libelle;
    } energies[] = {{"ES", "Essence"},
                    {"GO", "Gazole"},
                    {"EL", "Électricité"},
                    {"EH", "Essence et électricité, hybride"},
                    {"EE", "Essence et électricité, hybride rechargeable"},
                    {"GH", "Gazole et électricité, hybride"},
                    {"GL", "Gazole et électricité, hybride rechargeable"},
                    {"FE", "Superéthanol E85"},
                    {"GP", "GPL"},
                    {"EG", "Essence et GPL"},
                    {"GN", "Gaz naturel"},
                    {"EN", "Essence et gaz naturel"},
                    {"H2", "Hydrogène"}};
    const QString c = Rogner(code);
    const QString cle = QLocale().toUpper(c);
    // The codes are plain ASCII, but the labels have accents and must be read as UTF-8.
    for (const auto& e : energies)
        if (cle == QLatin1String(e.code))
            return Traduire(QString::fromUtf8(e.libelle));
    return c;
}

// Builds a bulleted description in two columns. Empty values add no line, so the split depends on
// how many remain.
void TxPiecesVO::DescriptionVehicule(const TxVehicule& v, QString& gauche, QString& droite)
{
    QStringList items;
    const auto ajouter = [&](const char* libelle, const QString& valeur) {
        const QString t = Rogner(valeur);
        if (!t.isEmpty())
            items << QStringLiteral("\u2022 ") + Traduire(QString::fromUtf8(libelle)) + QStringLiteral(" : ") + t;
    };
    ajouter("Immatriculation", v.Immatriculation);
    ajouter("Marque", v.Marque);
    // The outer trim done by ajouter removes the blank left when the model or the version is
    // missing, and drops the line when both are.
    ajouter("Modèle", Rogner(v.Modele) + u' ' + Rogner(v.VersionModele));
    ajouter("N° de série", v.Vin);
    if (!v.DateMec.EstVide())
        ajouter("1re mise en circulation", v.DateMec.VersDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (v.Kilometrage > 0)
        ajouter("Kilométrage", Format(Traduire(QStringLiteral("%s km")), {EnMilliers(v.Kilometrage)}));
    ajouter("Carburant", LibelleEnergie(v.Energie));
    ajouter("Couleur", v.Couleur);
    QString critair = Rogner(v.Critair).toUpper();
    if (critair == QLatin1String("NC"))
        critair = Traduire(QStringLiteral("Non classé"));
    ajouter("Crit'Air", critair);
    // The left column takes the extra line: nine items give five and four, a single one leaves the
    // right column empty.
    const int gaucheN = (items.size() + 1) / 2;
    gauche = items.mid(0, gaucheN).join(QStringLiteral("\r\n"));
    droite = items.mid(gaucheN).join(QStringLiteral("\r\n"));
}

// Gives the printed description of a line that sells or takes in a vehicle. The outputs are
// cleared first, so each early return leaves three empty texts.
void TxPiecesVO::DescriptionLigne(const TxPieceVente& piece, const TxLigneVente& ligne, QString& gauche,
                                  QString& droite, QString& etiquetteEnergie)
{
    gauche.clear();
    droite.clear();
    etiquetteEnergie.clear();
    if (piece.EstAchat() || !ligne.EstArticle() || !TxVentesVO::EstPieceVO(piece))
        return;
    const TxLienVO lien = TxLienVO::De(ligne.LienModule);
    if (lien.Role.isEmpty())
        return;
    TxVehicule v;
    try {
        if (lien.EstVente()) {
            const TxVehiculeParc s = TxParcVO::Lire(lien.IdParc);
            if (s.Id <= 0)
                return;
            // A sale link names the stock record, so the vehicle is reached through it. The energy
            // label is read from the stock record too, and only if the dossier has the reservation
            // columns.
            v = TxVehicules::Lire(s.IdVehicule);
            if (TxParcVO::AvecReservations())
                etiquetteEnergie = Rogner(s.EtiquetteEnergie).toUpper();
        } else {
            v = TxVehicules::Lire(lien.IdVehicule);
        }
    } catch (const std::exception&) {
        // A print run never fails on a vehicle that cannot be read.
        etiquetteEnergie.clear();
        return;
    }
    if (v.Id <= 0) {
        // Cleared as well, so that a label is not printed without its vehicle's description.
        etiquetteEnergie.clear();
        return;
    }
    DescriptionVehicule(v, gauche, droite);
}

// Points the document code's hooks at this module. The pointers are shared by the whole program,
// so a later installation on the same hooks would replace these.
void InstallerCrochetsVO()
{
    xModuleApresChargement = &TxPiecesVO::ChargerLiens;
    xModuleEnregistrement = &TxPiecesVO::EnregistrerLiens;
    xModuleEffets = &TxPiecesVO::AppliquerPiece;
    xModuleAnnulation = &TxPiecesVO::DefairePiece;
    xModuleNouvelleVersion = &TxPiecesVO::CopierLiens;
    xModuleTvaAcompte = &TxVentesVO::TvaAcompte;
    xModuleLigneEdition = &TxPiecesVO::DescriptionLigne;
}

// Must clear the same pointers as InstallerCrochetsVO sets; a hook added there has to be added
// here, or it would stay active after removal.
void RetirerCrochetsVO()
{
    xModuleApresChargement = nullptr;
    xModuleEnregistrement = nullptr;
    xModuleEffets = nullptr;
    xModuleAnnulation = nullptr;
    xModuleNouvelleVersion = nullptr;
    xModuleTvaAcompte = nullptr;
    xModuleLigneEdition = nullptr;
}

} // namespace zov
