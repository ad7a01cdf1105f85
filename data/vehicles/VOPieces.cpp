#include "data/vehicles/VOPieces.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/documents/CrochetsModules.h"
#include "data/vehicles/VOVentes.h"

#include <QHash>

namespace zov {

namespace {

const QString Mode = QStringLiteral("VOVN");

QString ModeStocke(qint64 idPiece)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT MODE FROM VOVN_PIECES WHERE ID_PIECE = ?"),
                                             {idPiece}, QString()));
}

// Stored links of the document's current lines, by line id.
QHash<qint64, QString> LiensStockes(qint64 idPiece)
{
    QHash<qint64, QString> liens;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT L.ID_LIGNE, L.ROLE, L.ID_VOVN, L.ID_VEHICULE, L.TYPE_TVA FROM VOVN_PIECES_LIGNES L"
        " JOIN PIECES_VENTE_LIGNES PL ON PL.ID_LIGNE = L.ID_LIGNE WHERE PL.ID_PIECE = ?"));
    q->LierPositions({idPiece});
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const qint64 id = q->Champ(0).Entier64();
        if (Rogner(q->Champ(1).Texte()).compare(QLatin1String("VENTE"), Qt::CaseInsensitive) == 0)
            liens.insert(id, TxLienVO::Vente(q->Champ(2).Entier()));
        else
            liens.insert(id, TxLienVO::Reprise(q->Champ(3).Entier(), Rogner(q->Champ(4).Texte())));
    }
    return liens;
}

bool Existe(const QString& sql, int32_t id) { return Connexion().ScalaireEntier(sql, {id}, 0) > 0; }

} // namespace

void TxPiecesVO::ChargerLiens(TxPieceVente& piece)
{
    piece.ModeModule.clear();
    if (piece.Id <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    piece.ModeModule = ModeStocke(piece.Id);
    if (piece.ModeModule.isEmpty())
        return;
    const QHash<qint64, QString> liens = LiensStockes(piece.Id);
    for (TxLigneVente& l : piece.Lignes)
        l.LienModule = liens.value(l.Id);
}

void TxPiecesVO::EnregistrerLiens(qint64 idPiece, const TxPieceVente& piece)
{
    if (idPiece <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    const QString voulu = TxVentesVO::EstPieceVO(piece) ? Mode : QString();
    bool avecLien = false;
    for (const TxLigneVente& l : piece.Lignes)
        avecLien = avecLien || !TxLienVO::De(l.LienModule).Role.isEmpty();
    const QString stocke = ModeStocke(idPiece);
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
    QHash<qint64, QString> restants = LiensStockes(idPiece);
    for (const TxLigneVente& l : piece.Lignes) {
        if (l.Id < 1)
            continue;
        const TxLienVO lien = TxLienVO::De(l.LienModule);
        if (voulu.isEmpty() || lien.Role.isEmpty())
            continue;
        if (lien.EstVente()
                ? !Existe(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), lien.IdParc)
                : !Existe(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ?"), lien.IdVehicule))
            continue;
        const auto it = restants.constFind(l.Id);
        if (it != restants.constEnd()) {
            const bool pareil = it.value().compare(Rogner(l.LienModule), Qt::CaseInsensitive) == 0;
            restants.erase(it);
            if (pareil)
                continue;
        }
        auto q = c.Requete(QStringLiteral("UPDATE OR INSERT INTO VOVN_PIECES_LIGNES (ID_LIGNE, ROLE, ID_VOVN, "
                                          "ID_VEHICULE, TYPE_TVA) VALUES (:L, :R, :P, :V, :T) MATCHING (ID_LIGNE)"));
        q->Lier(QStringLiteral("L"), l.Id);
        q->Lier(QStringLiteral("R"), lien.Role);
        q->Lier(QStringLiteral("P"), lien.EstVente() ? IdOuNull(lien.IdParc) : QVariant());
        q->Lier(QStringLiteral("V"), lien.EstVente() ? QVariant() : IdOuNull(lien.IdVehicule));
        q->Lier(QStringLiteral("T"), lien.EstVente() ? QVariant() : QVariant(lien.TypeTva));
        q->Executer();
    }
    for (auto it = restants.constBegin(); it != restants.constEnd(); ++it)
        c.Executer(QStringLiteral("DELETE FROM VOVN_PIECES_LIGNES WHERE ID_LIGNE = ?"), {it.key()});
}

void TxPiecesVO::CopierLiens(qint64 idAncienne, qint64 idNouvelle)
{
    if (idAncienne <= 0 || idNouvelle <= 0 || !TxVentesVO::Disponible())
        return;
    TxConnexion& c = Connexion();
    c.Executer(QStringLiteral("INSERT INTO VOVN_PIECES (ID_PIECE, MODE) SELECT ?, A.MODE FROM VOVN_PIECES A"
                              " WHERE A.ID_PIECE = ? AND NOT EXISTS (SELECT 1 FROM VOVN_PIECES N WHERE N.ID_PIECE = ?)"),
               {idNouvelle, idAncienne, idNouvelle});
    c.Executer(QStringLiteral(
                   "INSERT INTO VOVN_PIECES_LIGNES (ID_LIGNE, ROLE, ID_VOVN, ID_VEHICULE, TYPE_TVA)"
                   " SELECT NL.ID_LIGNE, L.ROLE, L.ID_VOVN, L.ID_VEHICULE, L.TYPE_TVA FROM VOVN_PIECES_LIGNES L"
                   " JOIN PIECES_VENTE_LIGNES AL ON AL.ID_LIGNE = L.ID_LIGNE"
                   " JOIN PIECES_VENTE_LIGNES NL ON NL.ID_PIECE = ? AND NL.ORDRE = AL.ORDRE"
                   " WHERE AL.ID_PIECE = ?"
                   " AND NOT EXISTS (SELECT 1 FROM VOVN_PIECES_LIGNES X WHERE X.ID_LIGNE = NL.ID_LIGNE)"),
               {idNouvelle, idAncienne});
}

void InstallerCrochetsVO()
{
    xModuleApresChargement = &TxPiecesVO::ChargerLiens;
    xModuleEnregistrement = &TxPiecesVO::EnregistrerLiens;
    xModuleEffets = [](qint64, const TxPieceVente&) {};
    xModuleAnnulation = [](qint64, const TxPieceVente&) {};
    xModuleNouvelleVersion = &TxPiecesVO::CopierLiens;
    xModuleTvaAcompte = &TxVentesVO::TvaAcompte;
    xModuleLigneEdition = [](const TxPieceVente&, const TxLigneVente&, QString& gauche, QString& droite,
                             QString& etiquette) {
        gauche.clear();
        droite.clear();
        etiquette.clear();
    };
}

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
