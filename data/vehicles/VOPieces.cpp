#include "data/vehicles/VOPieces.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/documents/CrochetsModules.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOVentes.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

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

// Digits in groups of three separated by a plain blank: 1 234 567.
QString EnMilliers(int32_t n)
{
    const QString chiffres = QString::number(n);
    QString r;
    for (int i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            r += u' ';
        r += chiffres[i];
    }
    return r;
}

// First n characters, trimmed; NULL when nothing is left.
QVariant Coupe(const QString& t, int n) { return TexteOuNull(Rogner(t.left(n))); }
QVariant Id64OuNull(qint64 id) { return id > 0 ? QVariant(id) : QVariant(); }
QVariant EntierOuNull(int32_t n) { return n > 0 ? QVariant(n) : QVariant(); }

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

QString TxPiecesVO::NumeroPiece(qint64 idPiece, const TxPieceVente& piece)
{
    QString n = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                  {idPiece}, QString()));
    if (n.isEmpty())
        n = Rogner(piece.Numero);
    return n.left(30);
}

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

void TxPiecesVO::AppliquerEffets(qint64 idPiece, const TxPieceVente& piece, bool annulation)
{
    if (idPiece <= 0 || piece.EstAchat() || !TxVentesVO::Disponible())
        return;
    if (piece.EstCommande())
        AppliquerCommande(idPiece, piece, annulation);
}

void TxPiecesVO::AppliquerCommande(qint64 idPiece, const TxPieceVente& piece, bool annulation)
{
    if (!TxParcVO::AvecReservations())
        return;
    QVector<TxVoulu> voulus;
    if (!annulation && TxVentesVO::EstPieceVO(piece)
        && Rogner(piece.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) != 0) {
        for (const TxLigneVente& l : piece.Lignes) {
            const TxLienVO lien = TxLienVO::De(l.LienModule);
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

void TxPiecesVO::Reserver(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, int32_t idParc,
                          const QString& numero)
{
    const QString r = Rogner(ligne.Reference);
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0)
        throw EZov(Format(Traduire("La ligne « %s » commande un véhicule qui n'est plus dans le parc VO/VN."), {r}));
    const bool meme = s.IdPieceCommande == idPiece;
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
        s.StatutAvantReservation = s.Reserve() ? QStringLiteral("VENTE") : s.Statut;
    }
    s.Statut = QStringLiteral("RESERVE");
    s.IdReserve = piece.IdTiers;
    QString nom, adresse;
    bool fournisseur = false;
    s.ReservePour = TxParcVO::IdentiteTiers(piece.IdTiers, nom, adresse, fournisseur) ? nom.left(80) : QString();
    s.DateReservation = piece.DatePiece.SansHeure();
    s.IdPieceCommande = idPiece;
    s.NumeroCommande = numero;
    s.LivraisonPrevue = piece.DateLivraison.SansHeure();
    TxParcVO::Ecrire(s, TxParcVO::Cessions(s));
}

void TxPiecesVO::LibererReservation(int32_t idParc, qint64 idPiece)
{
    TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0 || s.IdPieceCommande != idPiece || !s.Reserve())
        return;
    const QString avant = Rogner(s.StatutAvantReservation);
    s.Statut = avant.isEmpty() || avant == QLatin1String("RESERVE") ? QStringLiteral("VENTE") : avant;
    s.IdReserve = 0;
    s.ReservePour.clear();
    s.DateReservation = DateHeure();
    s.IdPieceCommande = 0;
    s.NumeroCommande.clear();
    s.LivraisonPrevue = DateHeure();
    s.StatutAvantReservation.clear();
    TxParcVO::Ecrire(s, TxParcVO::Cessions(s));
}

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
    for (const auto& e : energies)
        if (cle == QLatin1String(e.code))
            return Traduire(QString::fromUtf8(e.libelle));
    return c;
}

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
    const int gaucheN = (items.size() + 1) / 2;
    gauche = items.mid(0, gaucheN).join(QStringLiteral("\r\n"));
    droite = items.mid(gaucheN).join(QStringLiteral("\r\n"));
}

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
        etiquetteEnergie.clear();
        return;
    }
    DescriptionVehicule(v, gauche, droite);
}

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
