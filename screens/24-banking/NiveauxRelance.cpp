// The dunning-level screens: the list with the open instalments each level
// holds, and the form of one level.
#include "screens/24-banking/NiveauxRelance.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/PageBanque.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/lists/ListeReference.h"

#include <cmath>

namespace zov {

// ----- The list ------------------------------------------------------------------------------

namespace {

TxServiceReference ServiceNiveauxRelance()
{
    TxServiceReference s;
    // Keys travel as text while levels are numbers: Ecrire and SupprimerFiche write the key with
    // QString::number, and it is turned back here and in Charger.
    s.Supprimer = [](const QString& cle) { TxNiveauxRelance::Supprimer(cle.toInt()); };
    return s;
}

TxListeReference ListeNiveauxRelance()
{
    TxListeReference d;
    d.Titre = Traduire("Niveaux de relance");
    d.CleFiche = QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE");
    // The select below has no CODE column; its rows are identified by the level number, and that
    // is the key Charger expects.
    d.ChampCle = QStringLiteral("NIVEAU");
    d.Singulier = Traduire("niveau de relance");
    d.Pluriel = Traduire("niveaux de relance");
    d.Sql = [] {
        // An instalment counts as open when its amount differs from what was settled: 100 with 40
        // settled counts, 100 with 100 does not. The test is a difference and not "greater than",
        // so a negative amount not yet settled counts too. The match is on the exact level, so an
        // instalment moved from level 1 to level 2 leaves the first count and enters the second.
        return QStringLiteral("SELECT N.NIVEAU, N.LIBELLE, N.DELAI, N.OBJET_COURRIEL, ") + CasOuiNon(QStringLiteral("N.AVEC_PENALITES"))
               + QStringLiteral(" AS PENALITES, ") + CasOuiNon(QStringLiteral("N.PROPOSER_INDEMNITE")) + QStringLiteral(" AS INDEMNITE, ")
               + CasOuiNon(QStringLiteral("N.JOINDRE_FACTURES")) + QStringLiteral(" AS FACTURES, ") + CasOuiNon(QStringLiteral("N.ACTIF"))
               + QStringLiteral(" AS ACTIF, (SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES E "
                                "WHERE E.NIVEAU_RELANCE = N.NIVEAU AND E.MONTANT <> E.REGLE) AS NB_ECHEANCES "
                                "FROM NIVEAUX_RELANCE N");
    };
    // The names must match the columns and aliases of the select above; PENALITES, INDEMNITE and
    // FACTURES exist only as aliases there.
    d.Colonnes = {{QStringLiteral("NIVEAU"), Traduire("Niveau"), tcEntier, 70, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 180, true},
                  {QStringLiteral("DELAI"), Traduire("Délai (jours)"), tcEntier, 90},
                  {QStringLiteral("OBJET_COURRIEL"), Traduire("Objet du courriel"), tcTexte, 280},
                  {QStringLiteral("PENALITES"), Traduire("Pénalités"), tcTexte, 80},
                  {QStringLiteral("INDEMNITE"), Traduire("Indemnité de 40 €"), tcTexte, 130},
                  {QStringLiteral("FACTURES"), Traduire("Factures jointes"), tcTexte, 110},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 60},
                  {QStringLiteral("NB_ECHEANCES"), Traduire("Échéances ouvertes"), tcEntier, 140}};
    d.Tri = {{QStringLiteral("NIVEAU"), stCroissant}};
    d.Regles = [](TxListeReglesCouleur& regles) { GriserInactifs(regles); };
    d.Service = ServiceNiveauxRelance();
    return d;
}

} // namespace

TxVueNiveauxRelance::TxVueNiveauxRelance(QWidget* parent) : TxVueListeReference(ListeNiveauxRelance(), parent) {}

// ----- The form ------------------------------------------------------------------------------

QString SansFinVide(const QString& texte)
{
    // n is the length to keep, walked back over blanks, tabs and line breaks. "Bonjour", a space
    // and two line breaks make 10 characters, of which 7 are kept. Leading blanks and empty lines
    // inside the text stay. A text made only of blanks comes out empty, the test on n coming first
    // so that no character before the start is read.
    qsizetype n = texte.size();
    while (n > 0 && (texte[n - 1].isSpace()))
        --n;
    return texte.left(n);
}

TxVueFicheNiveauRelance::TxVueFicheNiveauRelance(QWidget* parent) : TxVueFicheReference(ServiceNiveauxRelance(), parent)
{
    SetTitre(Traduire("Fiche niveau de relance"));
    SetTitres({.Nouveau = Traduire("Nouveau niveau de relance"), .Objet = TxObjet::Le(Traduire("niveau de relance"))});
    QWidget* p = AjouterPage(this, Traduire("Général"), 740, 600, GlypheBanque, Qt::ScrollBarAsNeeded);
    FNbNiveau = xPlacer(new TZov_Nombre, p, 20, 16, 120, 72);
    FNbNiveau->setObjectName(QStringLiteral("Niveau"));
    FNbNiveau->SetTitre(Traduire("Niveau"));
    FNbNiveau->SetDecimales(0);
    FNbNiveau->SetMinimum(1);
    FNbNiveau->SetMaximum(9);
    FChLibelle = ChampPlace(p, "Libelle", Traduire("Libellé"), 160, 16, 340, 60, false);
    FChLibelle->SetObligatoire(true);
    FNbDelai = xPlacer(new TZov_Nombre, p, 520, 16, 200, 72);
    FNbDelai->setObjectName(QStringLiteral("Delai"));
    FNbDelai->SetTitre(Traduire("Délai"));
    FNbDelai->SetDecimales(0);
    FNbDelai->SetMinimum(0);
    FNbDelai->SetMaximum(365);
    FNbDelai->SetUnite(Traduire("jours"));
    FMmLettre = xPlacer(new TZov_Memo, p, 20, 96, 700, 110);
    FMmLettre->setObjectName(QStringLiteral("Lettre"));
    FMmLettre->SetTitre(Traduire("Texte de la lettre"));
    FMmLettre->SetOrthographe(true);
    FChObjet = ChampPlace(p, "Objet", Traduire("Objet du courriel"), 20, 214, 700, 200, false);
    FMmCourriel = xPlacer(new TZov_Memo, p, 20, 294, 700, 120);
    FMmCourriel->setObjectName(QStringLiteral("Courriel"));
    FMmCourriel->SetTitre(Traduire("Texte du courriel (la relance part en PDF, jointe)"));
    FMmCourriel->SetOrthographe(true);
    FLsModele = xPlacer(new TZov_ListeDeroulante, p, 20, 422, 400, 72);
    FLsModele->setObjectName(QStringLiteral("Modele"));
    FLsModele->SetTitre(Traduire("Paramétrage d'impression"));
    FLsModele->SetAvecCode(false);
    // No empty row is needed, since Afficher puts in an entry of code 0 that stands for the first
    // template.
    FLsModele->SetAvecVide(false);
    FCbActif = CasePlacee(p, "Actif", Traduire("Actif"), 460, 458, 220);
    FCbPenalites = CasePlacee(p, "Penalites", Traduire("Indiquer les pénalités de retard et l'indemnité de recouvrement"), 20, 506, 440);
    FCbIndemnite = CasePlacee(p, "Indemnite", Traduire("À l'envoi, proposer de facturer l'indemnité de 40 €"), 20, 536, 440);
    FCbFactures = CasePlacee(p, "Factures", Traduire("Joindre au courriel le duplicata des factures"), 20, 566, 440);
    // Bound before SurveillerControles, which then leaves it alone.
    FNbNiveau->OnChange = [this](QObject*) {
        // The level decides what the delay is counted from, so the hint has to follow the number
        // as it changes. The handler must also mark the form as modified itself, because
        // SurveillerControles does not handle this control.
        MajIndicationDelai();
        MarquerModifiee();
    };
    DefinirTailleNaturelle(760, 714);
    SurveillerControles(this);
}

void TxVueFicheNiveauRelance::MajIndicationDelai()
{
    // Level 1 counts its delay from the due date, level 2 and above from the previous reminder.
    // SousTitreFiche makes the same test for its wording, so the two must change together.
    FNbDelai->SetMessage(std::lround(FNbNiveau->Valeur()) > 1 ? Traduire("Après la relance précédente") : Traduire("Après l'échéance"));
}

void TxVueFicheNiveauRelance::Charger(const QString& cle)
{
    FNiveau = cle.isEmpty() ? TxNiveauxRelance::Nouveau() : TxNiveauxRelance::Lire(cle.toInt());
    Afficher();
}

// Builds the list of templates first, then copies FNiveau over whatever the controls hold. It runs
// at the end of Charger and again after a save.
void TxVueFicheNiveauRelance::Afficher()
{
    // This entry is added before the folder is read, so the list has at least one choice even when
    // the reading fails. Its code 0 is also the value Ecrire falls back to.
    QVector<TxCodeLibelle> modeles = {Element(QStringLiteral("0"), Traduire("Le premier du type Relance"))};
    // A failure here only costs the choice of templates, so it is swallowed to let the rest of the
    // level be shown and edited.
    try {
        for (const report::TxFicheModele& m : report::xListerModeles(report::DossierModelesCourant(), QStringLiteral("RELANCE")))
            modeles.push_back(Element(QString::number(m.Numero), Format(QStringLiteral("%d - %s"), {m.Numero, m.Libelle})));
    } catch (...) {
        // A folder that cannot be read offers the first template only.
    }
    const QString choisi = QString::number(FNiveau.Modele);
    // Suppose the level uses template 7 and the folder holds 3 and 5: the codes are 0, 3 and 5, so
    // a fourth entry, "7 (absent du dossier)", is added. The selection then finds its code, and a
    // save that leaves the list alone writes 7 again. A level with template 0 always matches the
    // first entry.
    bool present = false;
    for (const TxCodeLibelle& m : modeles)
        present = present || m.Code == choisi;
    // A template gone from the folder stays the level's until changed.
    if (!present)
        modeles.push_back(Element(choisi, Format(Traduire("%d (absent du dossier)"), {FNiveau.Modele})));
    FLsModele->Definir(modeles);
    FLsModele->SetValeur(choisi);
    FNbNiveau->SetValeur(FNiveau.Niveau);
    // Instalments refer to their level by this number, so it can be chosen only while the level is
    // new. Ecrire keeps to the same rule and ignores the control for a stored level.
    FNbNiveau->SetLectureSeule(FNiveau.Existant);
    FChLibelle->SetTexte(FNiveau.Libelle);
    FNbDelai->SetValeur(FNiveau.Delai);
    FMmLettre->SetTexte(FNiveau.TexteLettre);
    FChObjet->SetTexte(FNiveau.ObjetCourriel);
    FMmCourriel->SetTexte(FNiveau.TexteCourriel);
    FCbPenalites->SetCoche(FNiveau.AvecPenalites);
    FCbIndemnite->SetCoche(FNiveau.ProposerIndemnite);
    FCbFactures->SetCoche(FNiveau.JoindreFactures);
    FCbActif->SetCoche(FNiveau.Actif);
    // Called directly, so that the hint fits the level shown whether or not setting the value
    // fired OnChange.
    MajIndicationDelai();
}

QString TxVueFicheNiveauRelance::Ecrire()
{
    // The edits go into a copy, so an exception during the save leaves FNiveau as it was and the
    // typed values in the controls.
    TxNiveauRelance n = FNiveau;
    if (!n.Existant)
        n.Niveau = int32_t(std::lround(FNbNiveau->Valeur()));
    n.Libelle = Rogner(FChLibelle->Texte());
    n.ObjetCourriel = Rogner(FChObjet->Texte());
    // The two long texts lose only their trailing blanks, which keeps any indentation or empty
    // line at the start, while the one-line fields above go through Rogner.
    n.TexteLettre = SansFinVide(FMmLettre->Texte());
    n.TexteCourriel = SansFinVide(FMmCourriel->Texte());
    n.Delai = int32_t(std::lround(FNbDelai->Valeur()));
    // A value that does not read as a whole number is stored as 0, the first template.
    bool ok = false;
    n.Modele = FLsModele->Valeur().toInt(&ok);
    if (!ok)
        n.Modele = 0;
    n.AvecPenalites = FCbPenalites->Coche();
    n.ProposerIndemnite = FCbIndemnite->Coche();
    n.JoindreFactures = FCbFactures->Coche();
    n.Actif = FCbActif->Coche();
    // n is captured by reference, so FNiveau takes it over below as it stands after the call.
    EnregistrerParService([&n] { TxNiveauxRelance::Enregistrer(n); });
    FNiveau = n;
    // Refilling the controls is not an edit by the user, yet FNbNiveau has a handler that marks
    // the form as modified; hence the redisplay runs as a load.
    ExecuterEnChargement([this] { Afficher(); });
    return QString::number(FNiveau.Niveau);
}

// The key comes from the loaded record, not from the control, whose number may differ on a new
// level. The service's answer is passed on as it is.
bool TxVueFicheNiveauRelance::SupprimerFiche() { return SupprimerParService(QString::number(FNiveau.Niveau)); }

TxIdentiteReference TxVueFicheNiveauRelance::Identite()
{
    // Taken from the record, so a label being typed does not appear here before it is saved.
    return {FNiveau.Existant, QString::number(FNiveau.Niveau), FNiveau.Libelle};
}

QString TxVueFicheNiveauRelance::SousTitreFiche()
{
    // Read from the controls, so it can show edits not yet saved. A delay of 10 gives "10 jours
    // après l'échéance" at level 1 and "10 jours après la relance précédente" from level 2 on.
    const int delai = int(std::lround(FNbDelai->Valeur()));
    QString s = std::lround(FNbNiveau->Valeur()) > 1 ? Format(Traduire("%d jours après la relance précédente"), {delai})
                                                     : Format(Traduire("%d jours après l'échéance"), {delai});
    if (!FCbActif->Coche())
        s += QStringLiteral("  -  ") + Traduire("inactif");
    return s;
}


// Uses the stored label, so the tab keeps its name while another is being typed.
QString TxVueFicheNiveauRelance::TitreOnglet() { return FNiveau.Existant ? FNiveau.Libelle : Traduire("Nouveau niveau"); }

} // namespace zov
