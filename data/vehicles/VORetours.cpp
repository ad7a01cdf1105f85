/*
 * Takes a sale or a trade-in back out of the stock rows and lists the vehicles a credit note can
 * return. DefaireVente and DefaireReprise do the work and expect an open transaction, since each
 * writes both the stock row and the vehicle file; Remettre and Rendre supply that transaction.
 * RetoursPossibles only reads: it decodes the lines' links and hands back stock ids of the kind
 * the undo methods take. Refusals are thrown as EZov before the method concerned has written
 * anything.
 */
#include "data/vehicles/VORetours.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/Vehicules.h"

namespace zov {

namespace {

const QString Vendu = QStringLiteral("VENDU");

// The first stock row that took this vehicle in trade on the invoice.
int32_t ParcRepris(qint64 idPiece, int32_t idVehicule)
{
    // The query names ID_PIECE_REPRISE, so it runs only where the sale columns exist. The 0
    // returned otherwise means that no row was found.
    if (idPiece <= 0 || idVehicule <= 0 || !TxParcVO::AvecVentes())
        return 0;
    // The "+ 0" keeps Firebird from walking the ID_VOVN index for the sort, so the filter columns
    // drive the search.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_VOVN FROM VOVN_VEHICULES WHERE ID_PIECE_REPRISE = ? "
                                                     "AND ID_VEHICULE = ? ORDER BY ID_VOVN + 0"),
                                      {idPiece, idVehicule}, 0);
}

// Cancelled with today's exit date: the police book keeps every entry.
void AnnulerAuLivre(int32_t idParc)
{
    // Clearing ID_PIECE_REPRISE detaches the row from its invoice, so ParcRepris no longer finds
    // it.
    Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ?, DATE_SORTIE = CURRENT_DATE")
                             + (TxParcVO::AvecVentes() ? QStringLiteral(", ID_PIECE_REPRISE = NULL") : QString())
                             + QStringLiteral(" WHERE ID_VOVN = ?"),
                         {QStringLiteral("ANNULE"), idParc});
}

} // namespace

void TxPiecesVO::DefaireVente(int32_t idParc)
{
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    // This also makes a second call harmless: after the first one the status is no longer VENDU.
    if (s.Id <= 0 || s.Statut != Vendu)
        return;
    TxVehicule v = TxVehicules::Lire(s.IdVehicule);
    // Another row of the same vehicle in any status but these three means it is back in the stock;
    // reopening this row would give it two open entries. The test comes before the first write.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VEHICULE = ? AND STATUT "
                                                  "NOT IN ('VENDU', 'SORTI', 'ANNULE') AND ID_VOVN <> ?"),
                                   {s.IdVehicule, s.Id}, 0)
        > 0)
        throw EZov(Format(Traduire("%s est revenu dans le parc VO/VN depuis sa vente : cette vente ne se défait plus."),
                          {TxVentesVO::ReferenceVehicule(v)}));
    if (v.Id > 0 && v.IdClient > 0) {
        v.IdClient = 0;
        v.CodeClient.clear();
        v.NomClient.clear();
        TxVehicules::Enregistrer(v);
    }
    // Read before StatutAvantVente is cleared below: a vehicle that was RESERVE becomes RESERVE
    // again, and one with no recorded status becomes VENTE.
    const QString avant = Rogner(s.StatutAvantVente);
    s.Statut = avant.isEmpty() ? QStringLiteral("VENTE") : avant;
    // The asking prices must be copied back before they are zeroed further down; the other way
    // round the vehicle would return with no price.
    s.PrixVenteHT = s.PrixDemandeHT;
    s.PrixVenteTTC = s.PrixDemandeTTC;
    s.DateSortie = DateHeure();
    s.DateVente = DateHeure();
    s.KmVente = 0;
    s.IdAcheteur = 0;
    s.IdPieceVente = 0;
    s.Acheteur.clear();
    s.AcheteurAdresse.clear();
    s.NumeroVente.clear();
    s.StatutAvantVente.clear();
    s.PrixDemandeHT = Monnaie();
    s.PrixDemandeTTC = Monnaie();
    // Ecrire tests and raises the row version, which EcrireVente relies on, so it must come first.
    TxParcVO::Ecrire(s, TxParcVO::Cessions(s));
    // An older dossier has no sale columns to clear.
    if (TxParcVO::AvecVentes())
        EcrireVente(s);
}

void TxPiecesVO::DefaireReprise(int32_t idParc)
{
    const TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0)
        return;
    TxVehicule v = TxVehicules::Lire(s.IdVehicule);
    // Sold is tested ahead of Ferme(), so a resold trade-in is refused aloud and cannot end in the
    // silent return below.
    if (s.Statut == Vendu)
        throw EZov(Format(Traduire("Le véhicule repris %s a déjà été revendu : sa reprise ne se défait plus."),
                          {TxVentesVO::ReferenceVehicule(v)}));
    if (s.Ferme())
        return;
    TxConnexion& c = Connexion();
    if (!s.NumeroPolice.isEmpty()) {
        AnnulerAuLivre(s.Id);
    } else {
        // A number another workstation gave since the read keeps the row too.
        const bool police = TxParcVO::AvecLivrePolice();
        // Zero rows deleted, where the police book exists, means the row was numbered meanwhile;
        // it is then cancelled instead.
        if (c.Executer(QStringLiteral("DELETE FROM VOVN_VEHICULES WHERE ID_VOVN = ?")
                           + (police ? QStringLiteral(" AND NUMERO_POLICE IS NULL") : QString()),
                       {s.Id})
                == 0
            && police)
            AnnulerAuLivre(s.Id);
    }
    v = TxVehicules::Lire(s.IdVehicule);
    if (v.Id <= 0)
        return;
    // Without a recorded seller the vehicle keeps the owner it has on file.
    if (s.IdVendeur > 0)
        v.IdClient = s.IdVendeur;
    v.DateAchat = DateHeure();
    v.PrixAchat = Monnaie();
    v.AcheteA.clear();
    TxVehicules::Enregistrer(v);
}

void TxPiecesVO::Remettre(int32_t idParc)
{
    Connexion().DansTransaction([&] { DefaireVente(idParc); });
}

void TxPiecesVO::Rendre(int32_t idParc)
{
    Connexion().DansTransaction([&] { DefaireReprise(idParc); });
}

QVector<TxRetourVO> TxPiecesVO::RetoursPossibles(const TxPieceVente& avoir)
{
    QVector<TxRetourVO> retours;
    if (!avoir.EstAvoir() || !TxVentesVO::Disponible())
        return retours;
    for (const TxLigneVente& l : avoir.Lignes) {
        const TxLienVO lien = TxLienVO::De(l.LienModule);
        // An empty role covers lines without a link and links that cannot be read.
        if (lien.Role.isEmpty() || !l.Compte())
            continue;
        TxVehiculeParc s;
        // A line drawn from another document names its own invoice.
        const qint64 source = l.IdPieceOrigine > 0 ? l.IdPieceOrigine : avoir.IdPieceOrigine;
        if (lien.EstVente()) {
            s = TxParcVO::Lire(lien.IdParc);
            if (s.Id <= 0 || s.Statut != Vendu)
                continue;
            // Put back once and sold again by another invoice: that sale is
            // not this credit note's to undo.
            if (source > 0 && s.IdPieceVente > 0 && s.IdPieceVente != source)
                continue;
        } else {
            // A trade-in link holds the vehicle's id, not a stock id, so the row is looked up
            // through the source invoice; with no source, ParcRepris gives 0 and the line is
            // skipped.
            s = TxParcVO::Lire(ParcRepris(source, lien.IdVehicule));
            if (s.Id <= 0 || s.Bloque())
                continue;
        }
        const TxVehicule v = TxVehicules::Lire(s.IdVehicule);
        TxRetourVO r;
        r.Role = lien.Role;
        r.IdParc = s.Id;
        r.Reference = TxVentesVO::ReferenceVehicule(v);
        r.Designation = TxVentesVO::DesignationVehicule(v);
        retours << r;
    }
    return retours;
}

} // namespace zov
