/*
 * Checks the rules a document must pass to be saved or validated, then the rules for changing its
 * follow-up. The first part alters a document that passes, runs P::Controler and compares the
 * refusal text. The second part stores documents, applies their stock effects and calls
 * P::ControlerSuivi, which both decides and undoes those effects. It does not store the new
 * follow-up, so the tests write that themselves between steps. The session and the module hook
 * outlive a single test, so the fixtures reset them at the end.
 */
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/ControlesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EffetsPiece.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

#include <functional>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class ControlesPiece : public PiecesEcrites {
protected:
    void TearDown() override
    {
        // Without this, the user and the discount limit opened by one test would still apply in
        // the next.
        Session().Fermer();
        PiecesEcrites::TearDown();
    }
    // A new delivery note of one article line that passes every rule.
    TxPieceVente Bon() const
    {
        // The fields answer the rules under test: take away the customer, the date or, at
        // validation, the quantity or the VAT code, and a case below is refused. A new rule in
        // P::Controler may need a new field here, or the passing cases fail together.
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QStringLiteral("BLCLI");
        p.IdTiers = FClient;
        p.DatePiece = DateHeure::Depuis(2026, 3, 10);
        TxLigneVente l;
        l.Ordre = 1;
        l.IdArticle = 1;
        l.Reference = QStringLiteral("ART1");
        l.Quantite = 2;
        l.PrixUnitaireHt = M("10");
        l.CodeTva = QStringLiteral("D0");
        p.Lignes << l;
        return p;
    }
    TxPieceVente Achat(const char* type) const
    {
        // Only the type and the party change. The party has to be a supplier, because the same
        // document with FClient is refused.
        TxPieceVente p = Bon();
        p.TypePiece = QString::fromLatin1(type);
        p.IdTiers = FFournisseur;
        return p;
    }
    static QString Controle(const TxPieceVente& p, bool valider)
    {
        return Refus([&] { P::Controler(p, valider); }, QString());
    }
};

TEST_F(ControlesPiece, ReglesDansLOrdre)
{
    const struct {
        const char* Nom;
        bool Valider;
        std::function<void(TxPieceVente&)> Changer;
        QString Attendu; // empty: passes
    } cas[] = {
        {"bon valide", true, [](TxPieceVente&) {}, {}},
        {"genre inconnu avant le reste", false,
         [](TxPieceVente& p) {
             // Three faults at once, and only the type is reported, so the type is checked before
             // the party and the date.
             p.TypePiece = QStringLiteral("XXX");
             p.IdTiers = 0;
             p.DatePiece = {};
         },
         u"Type de document de vente inconnu."_qs},
        {"figé par validation", false,
         [](TxPieceVente& p) {
             // The validation date alone freezes the document, even for a plain save. It is set at
             // 15:00 and the message shows the day only.
             p.Existant = true;
             p.Numero = QStringLiteral("F12");
             p.TypePiece = QStringLiteral("FACCLI");
             p.ValideeLe = DateHeure::Depuis(2026, 3, 11, 15);
         },
         u"Facture F12 est validée depuis le 11/03/2026 : elle ne se modifie plus. Une facture ou un avoir se corrigent "
         u"par un avoir ; un bon s'annule et se refait."_qs},
        {"transféré", false,
         [](TxPieceVente& p) {
             p.Existant = true;
             p.Etat = QStringLiteral("TRANSFORME");
         },
         u"Ce document est transféré ou remplacé par une version suivante : il ne se modifie plus."_qs},
        {"avoir sans nature", false,
         [](TxPieceVente& p) {
             p.TypePiece = QStringLiteral("AVOCLI");
             p.NatureAvoir = QStringLiteral("AUTRE");
         },
         u"Un avoir est marchandise (elle rentre en stock) ou financier."_qs},
        {"avoir marchandise en minuscules", false,
         [](TxPieceVente& p) {
             // The nature is trimmed and compared without regard to case. The delivery mode of a
             // purchase is less tolerant: there a leading blank is refused.
             p.TypePiece = QStringLiteral("AVOCLI");
             p.NatureAvoir = QStringLiteral(" marchandise ");
         },
         {}},
        {"livraison avant la commande", false,
         [](TxPieceVente& p) {
             p.TypePiece = QStringLiteral("CDECLI");
             p.DateLivraison = DateHeure::Depuis(2026, 3, 9);
         },
         u"La date de livraison précède la date du document."_qs},
        {"cession avec client", false,
         [](TxPieceVente& p) { p.TypePiece = QStringLiteral("CESINT"); },
         u"Une cession interne n'a pas de client."_qs},
        {"cession sans véhicule", false,
         [](TxPieceVente& p) {
             // Bon() has no vehicle either, so the previous case broke both rules and reported the
             // customer first. With the customer removed, the vehicle rule shows.
             p.TypePiece = QStringLiteral("CESINT");
             p.IdTiers = 0;
         },
         u"Une cession interne porte un véhicule du garage, et un seul : choisissez-le."_qs},
        {"sans client", false, [](TxPieceVente& p) { p.IdTiers = 0; }, u"Choisissez le client."_qs},
        {"sans fournisseur", false,
         [](TxPieceVente& p) {
             p.TypePiece = QStringLiteral("BRFOU");
             p.IdTiers = 0;
         },
         u"Choisissez le fournisseur."_qs},
        {"client en achat", false, [](TxPieceVente& p) { p.TypePiece = QStringLiteral("BRFOU"); },
         u"Ce tiers n'est pas un fournisseur."_qs},
        {"sans date", false, [](TxPieceVente& p) { p.DatePiece = {}; }, u"La date du document est obligatoire."_qs},
        {"validité avant la date, même sur une commande", false,
         [](TxPieceVente& p) {
             p.TypePiece = QStringLiteral("CDECLI");
             p.DateValidite = DateHeure::Depuis(2026, 3, 9);
         },
         u"La date de validité précède la date du devis."_qs},
        {"escompte au-delà de 100", false, [](TxPieceVente& p) { p.EscomptePied = 101; },
         u"Une remise ou un escompte en pied va de 0 à 100 %."_qs},
        {"port négatif", false, [](TxPieceVente& p) { p.PortHt = M("-1"); },
         u"Le port, les frais et l'acompte ne sont pas négatifs."_qs},
        {"acompte en taux", false, [](TxPieceVente& p) { p.AcompteTaux = 120; },
         u"Une remise en montant n'est pas négative ; un acompte en taux va de 0 à 100 %."_qs},
        {"ligne libre trop longue", false, [](TxPieceVente& p) { p.Libres[1].Libelle = QString(61, u'x'); },
         u"Une ligne libre du pied : un taux de -100 à 100 %, un libellé de 60 caractères au plus."_qs},
        {"numéroté sans ligne", false,
         [](TxPieceVente& p) {
             // Having a number is enough to require a line; the document is not being validated
             // here.
             p.Numero = QStringLiteral("BL1");
             p.Lignes.clear();
         },
         u"Un document numéroté garde au moins une ligne de vente."_qs},
        {"quantité négative", false, [](TxPieceVente& p) { p.Lignes[0].Quantite = -2; },
         u"ART1 : la quantité n'est pas négative."_qs},
        {"quantité négative d'une ligne du négoce", true,
         [](TxPieceVente& p) {
             // LienModule lifts the ban on negative quantities, and it does so at validation too.
             // The same -2 without it is refused just above.
             p.Lignes[0].Quantite = -2;
             p.Lignes[0].LienModule = QStringLiteral("VO:12");
         },
         {}},
        {"prix négatif", false, [](TxPieceVente& p) { p.Lignes[0].PrixUnitaireHt = M("-1"); },
         u"ART1 : un prix n'est pas négatif."_qs},
        {"remise de ligne", false, [](TxPieceVente& p) { p.Lignes[0].Remise = 150; },
         u"ART1 : la remise va de 0 à 100 %."_qs},
        {"article à gammes", false, [](TxPieceVente& p) { p.Lignes[0].TypeArticle = QStringLiteral("GAMME"); },
         u"ART1 : cet article est à gammes, choisissez sa combinaison (taille, couleur…)."_qs},
        {"ligne vide ignorée", true,
         [](TxPieceVente& p) {
             // This line has no article, reference or price, so it is skipped before the quantity
             // rule, which would otherwise refuse the -5.
             TxLigneVente vide;
             vide.Quantite = -5;
             vide.Ordre = 2;
             p.Lignes << vide;
         },
         {}},
        {"brouillon à quantité nulle", false, [](TxPieceVente& p) { p.Lignes[0].Quantite = 0; }, {}},
        {"validation à quantité nulle", true,
         [](TxPieceVente& p) {
             // Zero passes on a draft, as the previous case shows, and is refused only at
             // validation. The message quotes the reference without its surrounding blanks.
             p.Lignes[0].Quantite = 0;
             p.Lignes[0].Reference = QStringLiteral("  AB12  ");
         },
         u"AB12 : saisissez la quantité."_qs},
        {"validation sans ligne d'article", true,
         [](TxPieceVente& p) {
             // The line still has a quantity of 2 and a price of 10, but a text line does not
             // count as an article line.
             p.Lignes[0].TypeLigne = QStringLiteral("TEXTE");
             p.Lignes[0].IdArticle = 0;
         },
         u"Un document sans ligne d'article ne se valide pas."_qs},
        {"ligne non comprise à quantité nulle", true,
         [](TxPieceVente& p) {
             // NonCompris exempts the added line from the quantity rule. The first line stays, so
             // the document still has an article line.
             TxLigneVente l = p.Lignes[0];
             l.Quantite = 0;
             l.NonCompris = true;
             p.Lignes << l;
         },
         {}},
        {"ligne chiffrée sans taux à la validation", true, [](TxPieceVente& p) { p.Lignes[0].CodeTva.clear(); },
         u"La ligne « ART1 » n'a pas de taux de TVA : choisissez-en un."_qs},
        {"ligne chiffrée sans taux d'un document numéroté", false,
         [](TxPieceVente& p) {
             // A numbered, validated document needs its VAT code even on a plain save, while a
             // draft may wait until validation.
             p.Numero = QStringLiteral("BL12");
             p.Etat = QStringLiteral("VALIDE");
             p.Lignes[0].CodeTva.clear();
         },
         u"La ligne « ART1 » n'a pas de taux de TVA : choisissez-en un."_qs},
        {"brouillon d'une ligne sans taux", false, [](TxPieceVente& p) { p.Lignes[0].CodeTva.clear(); }, {}},
        {"ligne sans taux ni prix", true,
         [](TxPieceVente& p) {
             // The missing code is refused only when the line carries an amount; with an empty
             // price there is nothing to tax.
             p.Lignes[0].CodeTva.clear();
             p.Lignes[0].PrixUnitaireHt = Monnaie();
         },
         {}},
    };
    for (const auto& c : cas) {
        // Each case starts from a fresh document, so one change cannot leak into the next.
        TxPieceVente p = Bon();
        c.Changer(p);
        EXPECT_EQ(Controle(p, c.Valider), c.Attendu) << c.Nom;
    }
}

TEST_F(ControlesPiece, ReglesDesAchats)
{
    const struct {
        const char* Nom;
        const char* Type;
        bool Valider;
        std::function<void(TxPieceVente&)> Changer;
        QString Attendu;
    } cas[] = {
        {"réception valide", "BRFOU", true, [](TxPieceVente&) {}, {}},
        {"tva forcée négative", "FACFOU", false, [](TxPieceVente& p) { p.TotalTvaForce = M("-0.01"); },
         u"La TVA forcée n'est pas négative."_qs},
        {"mode de livraison en minuscules", "CDEFOU", false, [](TxPieceVente& p) { p.ModeLivraison = QStringLiteral("client"); },
         {}},
        {"mode de livraison entouré de blancs", "CDEFOU", false,
         [](TxPieceVente& p) { p.ModeLivraison = QStringLiteral(" CLIENT"); },
         u"Le mode de livraison est la société, un client ou le fournisseur."_qs},
        {"destination inconnue", "CDEFOU", false, [](TxPieceVente& p) { p.Lignes[0].Destination = QStringLiteral("ATELIER"); },
         u"ART1 : la destination est la société, un client ou le fournisseur."_qs},
        {"livrée chez un client sans client", "CDEFOU", false,
         [](TxPieceVente& p) { p.Lignes[0].Destination = QStringLiteral("Client"); },
         u"ART1 : une ligne livrée directement dit chez quel client."_qs},
        {"facture fournisseur, retour sur son origine", "FACFOU", true,
         [](TxPieceVente& p) {
             // On a supplier invoice a negative line is a return, accepted because it names its
             // origin line. The next case drops the origin and is refused.
             p.Lignes[0].Quantite = -2;
             p.Lignes[0].IdLigneOrigine = 1000000000001LL;
         },
         {}},
        {"facture fournisseur, négatif sans origine", "FACFOU", true, [](TxPieceVente& p) { p.Lignes[0].Quantite = -2; },
         u"ART1 : la quantité n'est pas négative."_qs},
        {"réception négative avec origine", "BRFOU", false,
         [](TxPieceVente& p) {
             // The origin exempts supplier invoices, not receipts: the same line is refused here,
             // even on a draft.
             p.Lignes[0].Quantite = -2;
             p.Lignes[0].IdLigneOrigine = 1000000000001LL;
         },
         u"ART1 : la quantité n'est pas négative."_qs},
    };
    for (const auto& c : cas) {
        TxPieceVente p = Achat(c.Type);
        c.Changer(p);
        EXPECT_EQ(Controle(p, c.Valider), c.Attendu) << c.Nom;
    }
}

TEST_F(ControlesPiece, RemisesAuDelaDuMaximum)
{
    const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('V', 'V') "
                                                      "RETURNING ID_UTILISATEUR")));
    TxUtilisateur u;
    u.Id = id;
    u.Code = QStringLiteral("V");
    Session().Ouvrir(u);
    TxOptionsFines o;
    // The refusals print this limit as 12,5, with a decimal comma.
    o.RemiseMax = 12.5;
    Session().DefinirOptions(o);

    TxPieceVente p = Bon();
    p.RemisePied = 15;
    EXPECT_EQ(Controle(p, false), u"La remise de pied dépasse votre maximum de 12,5 %.");
    p = Bon();
    p.Lignes[0].Remise = 20;
    EXPECT_EQ(Controle(p, false), QString()); // a tariff discount is not the user's
    // From here the 20 % counts as the user's own, because the price origin says manual, in lower
    // case too. The foot discount needed no such mark to be refused.
    p.Lignes[0].OriginePrix = QStringLiteral("manuel");
    EXPECT_EQ(Controle(p, false), u"ART1 : la remise dépasse votre maximum de 12,5 %.");
    // The limit itself is allowed: 12.5 against 12.5 passes.
    p.Lignes[0].Remise = 12.5;
    EXPECT_EQ(Controle(p, false), QString());
}

TEST_F(ControlesPiece, CessionDUnVehiculeDuGarage)
{
    // A vehicle belongs to the garage when its record has no ID_CLIENT, which is the only
    // difference between these two rows.
    const int32_t garage = int32_t(Inserer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION) VALUES ('AA-123-AA') "
                                                          "RETURNING ID_VEHICULE")));
    const int32_t client = int32_t(Inserer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) "
                                                          "VALUES ('BB-456-BB', ?) RETURNING ID_VEHICULE"),
                                           {FClient}));
    TxPieceVente p = Bon();
    p.TypePiece = QStringLiteral("CESINT");
    p.IdTiers = 0;
    TxVehiculeDePiece v;
    v.IdVehicule = garage;
    p.Vehicules = {v};
    EXPECT_EQ(Controle(p, true), QString());
    p.Vehicules[0].IdVehicule = client;
    const QString refus = u"Ce véhicule a un client : une cession interne se fait sur un véhicule du garage, dont la "
                          u"fiche n'a pas de client."_qs;
    EXPECT_EQ(Controle(p, true), refus);
    // Already on the stored transfer, it stays there.
    const qint64 id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT) VALUES ('CESINT', 'BROUILLON') "
                                             "RETURNING ID_PIECE"));
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ID_VEHICULE) VALUES (?, ?)"), {id, client});
    // The vehicle rule looks up the stored transfer by this ID, so the customer's vehicle passes
    // only because the row above already links the two.
    p.Id = id;
    p.Existant = true;
    EXPECT_EQ(Controle(p, true), QString());
    // The stored link excuses the customer's vehicle but not a second one: the limit of one
    // vehicle still holds.
    p.Vehicules << v;
    EXPECT_EQ(Controle(p, true), u"Une cession interne porte un véhicule du garage, et un seul : choisissez-le.");
}

} // namespace

namespace {

class ChangementDeSuivi : public ControlesPiece {
protected:
    void TearDown() override
    {
        // A test's lambda captures its local variables by reference. If the hook stayed set after
        // the test, a later cancellation would call it on variables that no longer exist.
        xModuleAnnulation = nullptr;
        ControlesPiece::TearDown();
    }
    static QString Suivre(qint64 id, const char* suivi)
    {
        // The check runs inside a transaction because it writes as well as reads: an accepted
        // cancellation reverses stock and links.
        return Refus([&] { Connexion().DansTransaction([&] { P::ControlerSuivi(id, QString::fromLatin1(suivi)); }); }, QString());
    }
    // What the save writes once the follow-up passed.
    static void Annulee(qint64 id) { Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {id}); }
};

TEST_F(ChangementDeSuivi, AnnulerUnBonRendSaCommande)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 20);
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente lc = Ligne(cde, art, 10);
    Dans([&] { P::AppliquerEffets(Piece("CDECLI", cde, {lc}), cde); });
    const qint64 bl = Entete("BLCLI", "BL1");
    // Delivering 4 of the 10 takes physical stock from 20 to 16 and the customer remainder from 10
    // to 6. That part delivery is enough to mark the order TRANSFORME.
    Dans([&] { P::AppliquerEffets(Piece("BLCLI", bl, {Ligne(bl, art, 4, &lc)}), bl); });
    EXPECT_EQ(Etat(cde), u"TRANSFORME");
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 6);

    EXPECT_EQ(Suivre(cde, "ANNULE"), u"Commande C1 a donné d'autres documents : annulez-les d'abord.");
    int defaits = 0;
    // The hook receives the ID and the loaded document, and the counter shows that it ran once for
    // the cancellation.
    xModuleAnnulation = [&](qint64 id, const TxPieceVente& p) {
        EXPECT_EQ(id, bl);
        EXPECT_EQ(p.Numero, u"BL1");
        ++defaits;
    };
    EXPECT_EQ(Suivre(bl, "annule"), QString());
    EXPECT_EQ(defaits, 1);
    // The order is cancelled further down, and the hook would then fail its check that the ID is
    // bl.
    xModuleAnnulation = nullptr;
    // Cancelling reverses each effect of the delivery: the line's transformed quantity drops from
    // 4 to 0, the order is open again, stock is back to 20 and the remainder to 10.
    EXPECT_DOUBLE_EQ(Transformee(lc.Id), 0);
    EXPECT_EQ(Etat(cde), u"VALIDE");
    EXPECT_DOUBLE_EQ(Physique(art), 20);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 10);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MOTIF_ANNULATION FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"), {bl}),
              u"Bon de livraison BL1 annulé");
    // Suivre leaves SUIVI as it was, so the cancellation has to be stored here for the refusal to
    // reopen BL1 below.
    Annulee(bl);

    // Once the note is cancelled, the order cancels and gives back its reservation.
    EXPECT_EQ(Suivre(cde, "ANNULE"), QString());
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 0);
    Annulee(cde);
    EXPECT_EQ(Suivre(bl, "ATTENTE"), u"Bon de livraison BL1 est annulée : elle ne revient pas, elle se refait.");
    // Cancelling a note that is already cancelled is accepted; only leaving that state is refused.
    EXPECT_EQ(Suivre(bl, "ANNULE"), QString());
}

TEST_F(ChangementDeSuivi, FacturesEtBrouillons)
{
    const qint64 fac = Entete("FACCLI", "F1");
    EXPECT_EQ(Suivre(fac, "ANNULE"),
              u"Facture F1 ne s'annule pas : une facture ou un avoir se corrige par un avoir (D33).");
    // Other follow-ups stay open to a validated invoice; cancelling is what it refuses.
    EXPECT_EQ(Suivre(fac, "RELANCE"), QString());
    const qint64 brouillon = Entete("FACCLI", "", "BROUILLON");
    Annulee(brouillon);
    // A cancelled draft may come back, and so may the cancelled quotation below, unlike the
    // delivery note of the previous test.
    EXPECT_EQ(Suivre(brouillon, "ATTENTE"), QString());
    const qint64 devis = Entete("DEVCLI", "D1");
    Annulee(devis);
    EXPECT_EQ(Suivre(devis, "ATTENTE"), QString());
    // With ID 0 there is no stored document to check, so the change passes.
    EXPECT_EQ(Suivre(0, "ANNULE"), QString());
}

TEST_F(ChangementDeSuivi, BonPrisNeSeModifiePlusEtSeLibere)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 10);
    const qint64 bl = Entete("BLCLI", "BL1");
    const TxLigneVente lb = Ligne(bl, art, 3);
    Dans([&] { P::AppliquerEffets(Piece("BLCLI", bl, {lb}), bl); });
    const qint64 retour = Entete("BRCLI", "R1");
    // Passing &lb makes the return take the note's line, which sets VALIDEE_LE on the note. Stock
    // goes 10 - 3 + 1 = 8.
    Dans([&] { P::AppliquerEffets(Piece("BRCLI", retour, {Ligne(retour, art, 1, &lb)}), retour); });
    EXPECT_NE(Colonne(bl, "VALIDEE_LE"), QString());
    EXPECT_DOUBLE_EQ(Physique(art), 8);

    // The note is read back from the database because the return changed the stored row, not a
    // copy held by the test. The refusal then names the document that took it.
    const TxPieceVente stocke = P::Charger(bl);
    EXPECT_EQ(Controle(stocke, false),
              u"Bon de livraison BL1 ne se modifie plus : un autre document l'a pris (Bon de retour R1). Supprimer ce "
              u"document tant qu'il est provisoire le rend de nouveau modifiable.");

    // Cancelling the return gives the stock back and frees the note.
    EXPECT_EQ(Suivre(retour, "ANNULE"), QString());
    // An empty VALIDEE_LE is what makes the note editable again. The returned unit leaves stock
    // once more, so 8 becomes 7, while the note's own delivery of 3 stands.
    EXPECT_EQ(Colonne(bl, "VALIDEE_LE"), QString());
    EXPECT_EQ(Etat(bl), u"VALIDE");
    EXPECT_DOUBLE_EQ(Physique(art), 7);
}

} // namespace
