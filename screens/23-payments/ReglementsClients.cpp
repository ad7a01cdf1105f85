// Customer payments on screen: their list, read with their state, what is
// set on documents and the documents' numbers; new and opened through the
// payment entry, cancelled by their opposite.
#include "screens/23-payments/ReglementsClients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "data/lists/Source.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/Paiements.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

namespace zov {

namespace {

const QString Droit = QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");

void Annoncer()
{
    if (SurDonneesChangees)
        SurDonneesChangees(Droit);
}

} // namespace

TxVueReglementsClients::TxVueReglementsClients(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Règlements clients"));
    Construire();
}

QString TxVueReglementsClients::Sql()
{
    // Correlated scalar sub-queries; the state reads as the data side writes it.
    return QStringLiteral("SELECT R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, R.NATURE, T.CODE AS CLIENT, "
                          "COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
                          "ORDER BY IIF(A.FACTURATION_PRINCIPALE IS TRUE, 0, 1), A.ID_ADRESSE), T.CODE) AS NOM, "
                          "COALESCE(M.LIBELLE, R.MOYEN) AS MOYEN, R.REFERENCE, B.CODE AS BANQUE, R.MONTANT, "
                          "COALESCE((SELECT SUM(F.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                          "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT), 0) AS POSE, "
                          "(SELECT LIST(DISTINCT TRIM(P.NUMERO), ', ') FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                          "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE "
                          "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE F.ID_REGLEMENT = R.ID_REGLEMENT) AS PIECES, ")
           + TxReglements::ExpressionEtat()
           + QStringLiteral(" AS ETAT, R.MOTIF, R.CREE_LE, R.VALIDE_LE "
                            "FROM REGLEMENTS_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                            "LEFT JOIN MOYENS_PAIEMENT M ON M.CODE = R.MOYEN "
                            "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE");
}

void TxVueReglementsClients::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("DATE_REGLEMENT"), Traduire("Date"), tcDate, 100);
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 120);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 200);
    AjouterColonne(QStringLiteral("MOYEN"), Traduire("Moyen"), tcTexte, 130);
    AjouterColonne(QStringLiteral("REFERENCE"), Traduire("Référence"), tcTexte, 120);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    AjouterColonne(QStringLiteral("POSE"), Traduire("Posé"), tcMontant, 110);
    AjouterColonne(QStringLiteral("PIECES"), Traduire("Documents"), tcTexte, 170);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("État"), tcTexte, 120);
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Nature"), tcTexte, 120, false);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, 100, false);
    AjouterColonne(QStringLiteral("MOTIF"), Traduire("Motif"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Saisi le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("VALIDE_LE"), Traduire("Validé le"), tcDateHeure, 140, false);
}

void TxVueReglementsClients::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stDecroissant}, {QStringLiteral("ID_REGLEMENT"), stDecroissant}});
    const int32_t mois = TxPreferences::PeriodePieces();
    if (mois > 0)
        if (TxColonneListe* c = Source()->Colonne(QStringLiteral("DATE_REGLEMENT")))
            c->Filtre = Format(Traduire("%d mois"), {mois});
}

QString TxVueReglementsClients::NomSingulier() { return Traduire("règlement"); }
QString TxVueReglementsClients::NomPluriel() { return Traduire("règlements"); }

void TxVueReglementsClients::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("ANNULER"), Traduire("Annuler…"), 0xE711, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

bool TxVueReglementsClients::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU"))
        ClicNouveau();
    else if (cle == QLatin1String("OUVRIR"))
        ClicOuvrir();
    else if (cle == QLatin1String("ANNULER"))
        ClicAnnuler();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

qint64 TxVueReglementsClients::IdCourant() const
{
    const int l = Grille() ? Grille()->LigneCourante() : -1;
    if (l < 0 || l >= Source()->NbLignes())
        return 0;
    bool ok = false;
    const qint64 id = Source()->Cle(l).toLongLong(&ok);
    return ok ? id : 0;
}

void TxVueReglementsClients::ClicNouveau()
{
    if (!SaisirReglement(0, 0, {}, Droit))
        return;
    Rafraichir();
    Annoncer();
}

void TxVueReglementsClients::ClicOuvrir()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
        return;
    }
    if (!SaisirReglement(0, id, {}, Droit))
        return;
    Rafraichir();
    Annoncer();
}

void TxVueReglementsClients::ClicAnnuler()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
        return;
    }
    TxReglement r;
    try {
        r = TxReglements::Lire(id);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    if (r.Id <= 0) {
        Alerter(Traduire("Ce règlement n'existe plus."));
        return;
    }
    if (r.ValideLe.EstVide()) {
        Alerter(Traduire("Un règlement provisoire ne s'annule pas : ouvrez-le, il se corrige ou se supprime."));
        return;
    }
    if (!ExigerDroit(Droit, dSupprimer))
        return;
    QString motif;
    if (!SaisirTexte(Traduire("Annuler le règlement"),
                     Format(Traduire("Le règlement %s est validé : son annulation est un règlement opposé, daté "
                                     "d'aujourd'hui. Motif :"),
                            {r.Numero}),
                     motif, 250))
        return;
    try {
        TxReglements::Annuler(id, Rogner(motif), DateHeure::Depuis(JourCourant()));
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    Rafraichir();
    Annoncer();
}

bool TxVueReglementsClients::SupprimerCle(const QString&)
{
    Informer(Traduire("Un règlement ne se supprime pas de la liste : un provisoire s'ouvre et se supprime dans sa saisie, "
                      "un validé s'annule par « Annuler… »."));
    return false;
}

} // namespace zov
