// Customer payments on screen: their list, read with their state, what is
// set on documents and the documents' numbers; new and opened through the
// payment entry, cancelled by their opposite.
#include "screens/23-payments/ReglementsClients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/Paiements.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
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

namespace {

// What the key query reads too: no sub-query over addresses or allocations.
QString ColonnesFragment()
{
    return QStringLiteral("R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, R.NATURE, T.CODE AS CLIENT, "
                          "COALESCE(M.LIBELLE, R.MOYEN) AS MOYEN, R.REFERENCE, B.CODE AS BANQUE, R.MONTANT, ")
           + TxReglements::ExpressionEtat()
           + QStringLiteral(" AS ETAT, CASE WHEN R.SUPPRIME_LE IS NOT NULL THEN 'SUPPRIME' WHEN EXISTS (SELECT 1 FROM "
                            "REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) THEN 'ANNULE' WHEN R.VALIDE_LE IS NULL "
                            "THEN 'PROVISOIRE' ELSE 'VALIDE' END AS ETAT_CODE, R.MOTIF, R.CREE_LE, R.VALIDE_LE");
}

std::unique_ptr<TxRegleCouleur> Regle(const QString& colonne, const QString& valeur, TColor texte, int cible)
{
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = colonne;
    r->Operateur = orEgal;
    r->Valeur = valeur;
    r->Texte = int32_t(texte);
    r->Cible = cible;
    return r;
}

QString JointuresFragment()
{
    return QStringLiteral(" FROM REGLEMENTS_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                          "LEFT JOIN MOYENS_PAIEMENT M ON M.CODE = R.MOYEN "
                          "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE");
}

} // namespace

QString TxVueReglementsClients::Sql()
{
    // Correlated scalar sub-queries; the state reads as the data side writes it.
    return QStringLiteral("SELECT ") + ColonnesFragment()
           + QStringLiteral(", COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
                            "ORDER BY IIF(A.FACTURATION_PRINCIPALE IS TRUE, 0, 1), A.ID_ADRESSE), T.CODE) AS NOM, "
                            "COALESCE((SELECT SUM(F.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                            "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT), 0) AS POSE, "
                            "(SELECT LIST(DISTINCT TRIM(P.NUMERO), ', ') FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                            "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE "
                            "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE F.ID_REGLEMENT = R.ID_REGLEMENT) AS PIECES")
           + JointuresFragment();
}

QString TxVueReglementsClients::SqlDesCles() { return QStringLiteral("SELECT ") + ColonnesFragment() + JointuresFragment(); }

QStringList TxVueReglementsClients::Legeres()
{
    return {QStringLiteral("ID_REGLEMENT"), QStringLiteral("NUMERO"),    QStringLiteral("DATE_REGLEMENT"),
            QStringLiteral("NATURE"),       QStringLiteral("CLIENT"),    QStringLiteral("MOYEN"),
            QStringLiteral("REFERENCE"),    QStringLiteral("BANQUE"),    QStringLiteral("MONTANT"),
            QStringLiteral("ETAT"),         QStringLiteral("ETAT_CODE"), QStringLiteral("MOTIF"),     QStringLiteral("CREE_LE"),
            QStringLiteral("VALIDE_LE")};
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
    AjouterColonne(QStringLiteral("ETAT_CODE"), Traduire("Code état"), tcTexte, 90, false);
}

void TxVueReglementsClients::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stDecroissant}, {QStringLiteral("ID_REGLEMENT"), stDecroissant}});
    const int32_t mois = TxPreferences::PeriodePieces();
    if (mois > 0)
        if (TxColonneListe* c = Source()->Colonne(QStringLiteral("DATE_REGLEMENT")))
            c->Filtre = Format(Traduire("%d mois"), {mois});
    // Gone rows muted whole; a provisional one, deposited or not, shows it in its state cell.
    for (const char* code : {"ANNULE", "SUPPRIME"})
        Disposition()->Regles().push_back(
            Regle(QStringLiteral("ETAT_CODE"), QString::fromLatin1(code), Couleurs().TexteFaible, crLigne));
    for (const QString& etat : {Traduire("Provisoire"), Traduire("Remis en banque")})
        Disposition()->Regles().push_back(Regle(QStringLiteral("ETAT"), etat, Couleurs().Accent, crCellule));
}

QString TxVueReglementsClients::NomSingulier() { return Traduire("règlement"); }
QString TxVueReglementsClients::NomPluriel() { return Traduire("règlements"); }

void TxVueReglementsClients::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("ANNULER"), Traduire("Annuler…"), 0xE711, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("FACTURE_ELECTRONIQUE"), Traduire("Facture électronique…"), 0xE8A5, TxGenreBouton::gbSecondaire);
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
    else if (cle == QLatin1String("FACTURE_ELECTRONIQUE"))
        ClicFactureElectronique();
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

void TxVueReglementsClients::ClicFactureElectronique()
{
    // Several rows selected: those; one: the platform works from the current payment.
    QVector<qint64> ids;
    if (Grille() && Grille()->NbSelection() > 1)
        for (const QString& c : Grille()->ClesSelectionnees())
            ids << c.toLongLong();
    if (!SurDeposerDesReglements) {
        Informer(Traduire("Action « Facture électronique » à brancher."));
        return;
    }
    if (!SurDeposerDesReglements(ids, IdCourant()))
        return;
    Rafraichir();
    // The receipts declared change what the invoices' lists show.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
}

bool TxVueReglementsClients::SupprimerCle(const QString&)
{
    Informer(Traduire("Un règlement ne se supprime pas de la liste : un provisoire s'ouvre et se supprime dans sa saisie, "
                      "un validé s'annule par « Annuler… »."));
    return false;
}

} // namespace zov
