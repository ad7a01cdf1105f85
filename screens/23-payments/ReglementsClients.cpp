// Customer payments on screen: their list, read with their state, what is
// set on documents, the documents' numbers and what is left as credit; new
// and opened through the payment entry, cancelled by their opposite.
#include "screens/23-payments/ReglementsClients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/payments/Reglements.h"
#include "data/reference/AdresseFacturation.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Paiements.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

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
    Source()->DefinirSqlTotaux(SqlDesTotaux(), FiltresDesTotaux(),
                               {QStringLiteral("MONTANT"), QStringLiteral("POSE"), QStringLiteral("CREDIT")},
                               SqlDesTotauxSansFiltre());
}

namespace {

using TxLibelles = std::initializer_list<std::pair<const char*, const char*>>;

// A code turned into its label inside the statement, the label quoted there.
QString CasLibelles(const QString& expression, TxLibelles libelles, const QString& sinon)
{
    QString s = QStringLiteral("CASE ") + expression;
    for (const auto& [code, libelle] : libelles)
        s += QStringLiteral(" WHEN ") + LitteralSql(QString::fromLatin1(code)) + QStringLiteral(" THEN ")
             + LitteralSql(Traduire(QString::fromUtf8(libelle)));
    return s + QStringLiteral(" ELSE ") + sinon + QStringLiteral(" END");
}

// The payment's own columns the keys read, the labels of its codes included.
QString ColonnesPropres()
{
    return QStringLiteral("R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, ")
           + CasLibelles(QStringLiteral("R.NATURE"),
                         {{"ENCAISSEMENT", "Encaissement"},
                          {"REMBOURSEMENT", "Remboursement"},
                          {"ANNULATION", "Annulation"},
                          {"COMPENSATION", "Compensation"},
                          {"ECART", "Écart de règlement"},
                          {"REPRISE", "Reprise"}},
                         QStringLiteral("R.NATURE"))
           + QStringLiteral(" AS NATURE, R.REFERENCE, ")
           + CasLibelles(QStringLiteral("R.GESTE_VALIDATION"),
                         {{"VALIDATION", "Validation"},
                          {"REMISE", "Remise en banque"},
                          {"PRELEVEMENT", "Prélèvement"},
                          {"COMPTABILITE", "Transfert comptable"},
                          {"PLATEFORME", "Plateforme"},
                          {"CLOTURE", "Clôture"},
                          {"SUPPRESSION", "Suppression"},
                          {"ANNULATION", "Annulation"},
                          {"REPRISE", "Reprise"}},
                         QStringLiteral("''"))
           + QStringLiteral(" AS GESTE, R.VALIDE_LE, R.CREE_LE");
}

// What the key query reads too: the payment's narrow columns and the labels
// of its joins. No sub-query (Firebird would sort every row to compute it,
// and the list's index could no longer give its order) nor long text (every
// sorted row would carry it).
QString ColonnesFragment()
{
    return ColonnesPropres()
           + QStringLiteral(", T.CODE AS CLIENT, R.MONTANT, COALESCE(M.LIBELLE, R.MODE_REGLEMENT) AS MODE, "
                            "COALESCE(MP.LIBELLE, R.MOYEN_NORME, R.MOYEN) AS MOYEN, B.LIBELLE AS BANQUE, "
                            "COALESCE(NULLIF(TRIM(U.NOM), ''), U.CODE, '') AS UTILISATEUR");
}

// The state, from the payments that cancel it, and the long texts.
QString ColonnesEtat()
{
    return TxReglements::ExpressionEtat()
           + QStringLiteral(" AS ETAT, CASE WHEN R.SUPPRIME_LE IS NOT NULL THEN 'SUPPRIME' WHEN EXISTS (SELECT 1 FROM "
                            "REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) THEN 'ANNULE' WHEN R.VALIDE_LE IS NULL "
                            "THEN 'PROVISOIRE' ELSE 'VALIDE' END AS ETAT_CODE, R.MOTIF, R.NOTE");
}

std::unique_ptr<TxRegleCouleur> Regle(const QString& colonne, const QString& valeur, TColor texte, int cible)
{
    return RegleCouleur(colonne, valeur, texte, cible);
}

QString JointuresFragment()
{
    return QStringLiteral(" FROM REGLEMENTS_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                          "LEFT JOIN MODES_REGLEMENT M ON M.CODE = R.MODE_REGLEMENT "
                          "LEFT JOIN MOYENS_PAIEMENT MP ON MP.CODE = R.MOYEN "
                          "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE "
                          "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = R.ID_UTILISATEUR");
}

// What is set on documents: once for the amount set, once for the credit.
const QString SommePosee = QStringLiteral("COALESCE((SELECT SUM(F.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                                          "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT), 0)");

} // namespace

QString TxVueReglementsClients::Sql()
{
    // Firebird 3 has no lateral join: correlated scalar sub-queries, each on
    // the allocations' payment index. The name is the billing name of the
    // customer's own documents paid, else that of the principal billing
    // address, else the code.
    return QStringLiteral("SELECT ") + ColonnesFragment() + QStringLiteral(", ") + ColonnesEtat() + QStringLiteral(", ") + SommePosee
           + QStringLiteral(" AS POSE, "
                            "(SELECT LIST(DISTINCT TRIM(P.NUMERO), ', ') FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                            "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE "
                            "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE F.ID_REGLEMENT = R.ID_REGLEMENT) AS PIECES, "
                            "COALESCE((SELECT MIN(NULLIF(TRIM(P.FACT_NOM), '')) FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                            "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE "
                            "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
                            "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT AND P.ID_TIERS + 0 = R.ID_TIERS), ")
           + SqlAdresseFacturation(QStringLiteral("R.ID_TIERS"), QStringLiteral("NULLIF(TRIM(A.NOM), '')"))
           + QStringLiteral(", T.CODE) AS NOM, R.MONTANT - ")
           + SommePosee + QStringLiteral(" AS CREDIT") + JointuresFragment();
}

QString TxVueReglementsClients::SqlDesCles() { return QStringLiteral("SELECT ") + ColonnesFragment() + JointuresFragment(); }

QStringList TxVueReglementsClients::Legeres()
{
    return {QStringLiteral("ID_REGLEMENT"), QStringLiteral("NUMERO"),    QStringLiteral("DATE_REGLEMENT"),
            QStringLiteral("CLIENT"),       QStringLiteral("NATURE"),    QStringLiteral("MONTANT"),
            QStringLiteral("MODE"),         QStringLiteral("MOYEN"),     QStringLiteral("REFERENCE"),
            QStringLiteral("BANQUE"),       QStringLiteral("GESTE"),     QStringLiteral("VALIDE_LE"),
            QStringLiteral("CREE_LE"),      QStringLiteral("UTILISATEUR")};
}

QString TxVueReglementsClients::SqlDesTotaux()
{
    // Each payment once with its amount, then each of its allocations with
    // what it sets, both under the payment's own columns: every sum is the
    // list's over the payments a filter on those columns keeps. The
    // allocations meet their payment by a hash join (the "+ 0" keeps the
    // engine from walking the index row by row), one pass over each table.
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,4))");
    return QStringLiteral("SELECT ") + ColonnesPropres() + QStringLiteral(", R.MONTANT, ") + zero
           + QStringLiteral(" AS POSE, R.MONTANT AS CREDIT FROM REGLEMENTS_CLIENTS R UNION ALL SELECT ") + ColonnesPropres()
           + QStringLiteral(", ") + zero
           + QStringLiteral(", F.MONTANT, -F.MONTANT FROM REGLEMENTS_CLIENTS_AFFECTATIONS F "
                            "JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT + 0 = F.ID_REGLEMENT + 0");
}

QString TxVueReglementsClients::SqlDesTotauxSansFiltre()
{
    // Nothing filters the list: the totals the database keeps (db/3794),
    // what each write changed since the last closure folded them, never
    // every payment of the dossier.
    return QStringLiteral("SELECT C.MONTANT, C.POSE, C.MONTANT - C.POSE AS CREDIT FROM REGLEMENTS_CLIENTS_CUMULS C");
}

QStringList TxVueReglementsClients::FiltresDesTotaux()
{
    return {QStringLiteral("ID_REGLEMENT"), QStringLiteral("NUMERO"),    QStringLiteral("DATE_REGLEMENT"),
            QStringLiteral("NATURE"),       QStringLiteral("REFERENCE"), QStringLiteral("GESTE"),
            QStringLiteral("VALIDE_LE"),    QStringLiteral("CREE_LE")};
}

void TxVueReglementsClients::DefinirColonnes()
{
    Source()->ViderColonnes();
    struct Colonne {
        const char* nom;
        const char* titre;
        TxTypeColonne type;
        int largeur;
        bool visible;
    };
    static const Colonne colonnes[] = {
        {"ETAT", "État", tcTexte, 100, true},
        {"CLIENT", "Client", tcTexte, 100, true},
        {"NOM", "Nom", tcTexte, 220, true},
        {"NATURE", "Nature", tcTexte, 120, true},
        // Wide enough for their totals over years of payments (hundreds of
        // millions of euros), which the totals row shows whole.
        {"MONTANT", "Montant", tcMontant, 140, true},
        {"POSE", "Posé", tcMontant, 140, true},
        {"CREDIT", "Crédit", tcMontant, 140, true},
        {"PIECES", "Documents", tcTexte, 200, true},
        {"MOYEN", "Moyen de paiement", tcTexte, 140, true},
        {"MODE", "Mode", tcTexte, 220, false},
        {"REFERENCE", "Référence", tcTexte, 160, true},
        {"BANQUE", "Banque", tcTexte, 140, true},
        {"GESTE", "Validé par", tcTexte, 130, true},
        {"VALIDE_LE", "Validé le", tcDateHeure, 140, true},
        {"MOTIF", "Motif", tcTexte, 200, false},
        {"NOTE", "Note", tcTexte, 200, false},
        {"UTILISATEUR", "Saisi par", tcTexte, 140, false},
        {"CREE_LE", "Saisi le", tcDateHeure, 140, false},
        {"ETAT_CODE", "Code état", tcTexte, 90, false},
    };
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_REGLEMENT"), Traduire("Date"), tcDate, 100, true, true);
    for (const Colonne& c : colonnes)
        AjouterColonne(QString::fromLatin1(c.nom), Traduire(QString::fromUtf8(c.titre)), c.type, c.largeur, c.visible);
}

void TxVueReglementsClients::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stDecroissant}, {QStringLiteral("ID_REGLEMENT"), stDecroissant}});
    const int32_t mois = TxPreferences::PeriodePieces();
    if (mois > 0)
        if (TxColonneListe* c = Source()->Colonne(QStringLiteral("DATE_REGLEMENT")))
            c->Filtre = Format(Traduire("%d mois"), {mois});
    // Gone rows muted whole; a provisional one, deposited or not, shows it
    // in its state cell, the code column being hidden.
    for (const char* code : {"ANNULE", "SUPPRIME"})
        Disposition()->Regles().push_back(
            Regle(QStringLiteral("ETAT_CODE"), QString::fromLatin1(code), Couleurs().TexteFaible, crLigne));
    for (const QString& etat : {Traduire("Provisoire"), Traduire("Remis en banque")})
        Disposition()->Regles().push_back(Regle(QStringLiteral("ETAT"), etat, Couleurs().Accent, crCellule));
    OptionsStandard(1, true);
}

QString TxVueReglementsClients::NomSingulier() { return Traduire("règlement"); }
QString TxVueReglementsClients::NomPluriel() { return Traduire("règlements"); }

void TxVueReglementsClients::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("ANNULER_REGLEMENT"), Traduire("Annuler…"), GlypheFermer, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("FACTURE_ELECTRONIQUE"), Traduire("Facture électronique…"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("TOTAUX"), Traduire("Totaux"), GlypheStatistiques, TxGenreBouton::gbSecondaire);
}

bool TxVueReglementsClients::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU"))
        ClicNouveau();
    else if (cle == QLatin1String("OUVRIR"))
        ClicOuvrir();
    else if (cle == QLatin1String("SUPPRIMER"))
        ClicSupprimer();
    else if (cle == QLatin1String("ANNULER_REGLEMENT"))
        ClicAnnuler();
    else if (cle == QLatin1String("FACTURE_ELECTRONIQUE"))
        ClicFactureElectronique();
    else if (cle == QLatin1String("TOTAUX"))
        BasculerTotaux();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}


void TxVueReglementsClients::ClicNouveau()
{
    if (!SaisirReglement(0, 0, {}, Droit))
        return;
    Rafraichir();
    Annoncer();
}

qint64 TxVueReglementsClients::IdChoisi() const
{
    const qint64 id = IdCourant();
    if (id <= 0)
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
    return id;
}

bool TxVueReglementsClients::LireCourant(TxReglement& r)
{
    const qint64 id = IdChoisi();
    if (id <= 0)
        return false;
    try {
        r = TxReglements::Lire(id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("règlement"))));
        return false;
    }
    if (!r.Existant) {
        // Gone since the list was read (another workstation's delete).
        Alerter(TraduirePhrase("Ce règlement n'existe plus."));
        Rafraichir();
        return false;
    }
    return true;
}

void TxVueReglementsClients::ClicOuvrir()
{
    const qint64 id = IdChoisi();
    if (id <= 0)
        return;
    if (!SaisirReglement(0, id, {}, Droit))
        return;
    Rafraichir();
    Annoncer();
}

void TxVueReglementsClients::ClicSupprimer()
{
    // Deleting is the entry's own « Supprimer »: here a blocked payment says why.
    TxReglement r;
    if (!LireCourant(r))
        return;
    if (const QString motif = TxReglements::MotifBlocage(r); !motif.isEmpty()) {
        Informer(TxPhrase::DuProgramme(motif));
        return;
    }
    ClicOuvrir();
}

void TxVueReglementsClients::ClicAnnuler()
{
    TxReglement r;
    if (!LireCourant(r))
        return;
    if (r.EstRemis()) {
        Informer(TxPhrase::DuProgramme(TxReglements::MotifBlocage(r)));
        return;
    }
    if (!r.EstValide()) {
        Informer(TraduirePhrase("Un règlement provisoire ne s'annule pas : ouvrez-le, il se corrige ou se supprime."));
        return;
    }
    if (!ExigerDroit(Droit, dSupprimer))
        return;
    if (!Confirmer(Format(Traduire("Annuler le règlement %s ? Une annulation ne se défait pas : ce qu'il payait redevient dû."),
                          {r.Numero}),
                   {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxReglements::Annuler(r.Id, {}, DateHeure());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'annulation"), TxObjet::Le(Format(Traduire("règlement %s"), {r.Numero}))));
        return;
    }
    Rafraichir();
    // What it paid is due again: the invoices' lists show it.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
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
        ActionABrancher(Traduire("Facture électronique"));
        return;
    }
    if (!SurDeposerDesReglements(ids, IdCourant()))
        return;
    Rafraichir();
    // The receipts declared change what the invoices' lists show.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
}

} // namespace zov
