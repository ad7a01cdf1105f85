// The accounting options page and its dialogs driven through their widgets:
// what is loaded and saved, when the review and the length question come,
// the review's and the length dialog's cells, and the label templates.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/reference/Comptabilite.h"
#include "screens/24-banking/Comptabilite.h"
#include "tests/support/Texte.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <deque>
#include <ostream>

using namespace zov;
using namespace zov::test;

namespace {

// The dialogs with a table or sections run the scripted steps in turn;
// every other box is recorded and answered from the queue, else by its
// only button, else cancelled.
class TxScenarioCompta {
public:
    // Installs itself as the answerer for every modal dialog: the lambda stands in for showing the
    // dialog, and what it returns is the modal result the calling screen sees. It captures this,
    // so the object has to stay where it was built and be declared before the first action that
    // can open a box.
    TxScenarioCompta()
    {
        SurMontrerModal = [this](QDialog* d) {
            if (d->findChild<TZov_Tableau*>() || d->findChild<TZov_Sections*>()) {
                // The title is recorded before the queue is looked at, so a dialog nobody scripted
                // is still counted and then cancelled. The tests use this to cancel a review
                // without queueing a step.
                Dialogues << d->windowTitle();
                if (FEtapes.empty())
                    return int(mrCancel);
                // The step is copied and taken off the queue before it runs. If it opens another
                // dialog, this hook is entered again and must find the next step, not the same
                // one.
                auto etape = FEtapes.front();
                FEtapes.pop_front();
                return etape(d);
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            // All labels of a box go into one string. A box with a single label gives its exact
            // text, so it can be compared whole; with more labels the parts are separated by a
            // bar.
            Boites << textes.join(QStringLiteral(" | "));
            if (!FReponses.empty()) {
                const int r = FReponses.front();
                FReponses.pop_front();
                return r;
            }
            const auto boutons = d->findChildren<TZov_Bouton*>();
            // The lone button's own result is returned, as if it had been clicked. With no button
            // or several the choice is ambiguous, hence the cancel.
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
        };
    }
    // The hook is global and its lambda points to this object, so it is cleared before the object
    // goes away.
    ~TxScenarioCompta() { SurMontrerModal = nullptr; }
    void Puis(std::function<int(QDialog*)> f) { FEtapes.push_back(std::move(f)); }
    // Answers are used up by the boxes in order of appearance, and a plain information box takes
    // one too. When a question follows an information, an answer for the information must be
    // queued first.
    void Repondre(int r) { FReponses.push_back(r); }
    QString Derniere() const { return Boites.isEmpty() ? QString() : Boites.last(); }
    QStringList Boites, Dialogues;

private:
    std::deque<std::function<int(QDialog*)>> FEtapes;
    std::deque<int> FReponses;
};

// Finds a descendant by type and object name. GoogleTest's ASSERT macros need a void function, so
// a missing widget is reported with EXPECT, along with the name looked for, and null is returned.
template <class T>
T* EnfantComptabiliteEcran(QObject* d, const char* nom)
{
    T* t = d->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// Writes through the table's own callback, as an edit would, without opening a cell editor. The
// result tells whether the value was accepted, and message receives the reason of a refusal.
bool CelluleComptabiliteEcran(TZov_Tableau* t, int ligne, int colonne, const QString& valeur, QString& message)
{
    return t->OnEcrireCellule(t, ligne, colonne, valeur, message);
}

class EcranComptabilite : public EcranBanque {
protected:
    // Builds the page through the view registry, as a key and not a class name selects it, then
    // shows and activates it. Preferences a test wants loaded are written before this call; if
    // they change afterwards the page needs ChargerOptions.
    TxVueComptabilite* Ouvrir()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 1024);
        auto* v = dynamic_cast<TxVueComptabilite*>(TxRegistreVues::Classe(QStringLiteral("PARAM.COMPTABILITE"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("PARAM.COMPTABILITE"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Reads the stored row directly, without the defaults TxComptabilite::Lire may put in place of
    // a value. A key with no row reads as "<aucune>".
    static QString Pref(const char* cle)
    {
        return Texte(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"), {QString::fromLatin1(cle)});
    }
    // Hides the base helper of the same name, so the base one is called with its class name. It
    // adds what the review shows: the account, a deposit account built as 4191 plus the code
    // (HELENE gives 4191HELENE), and the name on the main billing address.
    static void Client(const QString& code, const QString& nom, const QString& compte)
    {
        const int32_t id = EcranBanque::Client(code);
        Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = ?, COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?"),
               {compte, QStringLiteral("4191") + code, id});
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    }
};

} // namespace

TEST_F(EcranComptabilite, LesOptionsStockeesSeMontrentEtLesDeuxDossiersSeGardent)
{
    // Two stored values that are not in their expected form: the mode in lower case must load as
    // AUXILIAIRE, and an unknown cheque choice must fall back to DEUX_TEMPS.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.MODE_TIERS"), QStringLiteral("auxiliaire"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.CHEQUES"), QStringLiteral("N_IMPORTE"));
    TxComptabilite::EcrireValeurLongue(QStringLiteral("COMPTA.DOSSIER_FEC"), QStringLiteral("/tmp/fec"));
    TxScenarioCompta s;
    TxVueComptabilite* v = Ouvrir();
    EXPECT_EQ(v->LsMode()->Valeur(), u"AUXILIAIRE");
    EXPECT_EQ(v->LsCheques()->Valeur(), u"DEUX_TEMPS");
    EXPECT_TRUE(v->EtiExemple()->Texte().startsWith(u"Exemple : le client KERBASTIO part en 411000"));
    EXPECT_EQ(v->ChDossier()->Texte(), u"/tmp/fec");
    EXPECT_EQ(v->ChDossier()->Titre(), u"Dossier où écrire les journaux d'import");

    // FEC to ECR and back: each format keeps its folder, and a save stores both.
    v->LsFormat()->ChoisirCode(QStringLiteral("ECR"));
    // No folder is stored for ECR yet, so the field must empty and not keep showing the FEC one.
    EXPECT_EQ(v->ChDossier()->Texte(), u"");
    v->ChDossier()->SetTexte(QStringLiteral("/tmp/ecr"));
    v->LsFormat()->ChoisirCode(QStringLiteral("FEC"));
    EXPECT_EQ(v->ChDossier()->Texte(), u"/tmp/fec");
    v->LsFormat()->ChoisirCode(QStringLiteral("ECR"));
    // Nothing has been saved at this point: the page itself remembers the typed folder of the
    // format that is not displayed.
    EXPECT_EQ(v->ChDossier()->Texte(), u"/tmp/ecr");
    v->ChIngredients()->SetTexte(QString());
    v->ClicEnregistrer();
    EXPECT_EQ(s.Derniere(), u"Options comptables enregistrées.");
    EXPECT_EQ(Pref("COMPTA.DOSSIER_ECR"), u"/tmp/ecr");
    EXPECT_EQ(Pref("COMPTA.DOSSIER_FEC"), u"/tmp/fec");
    EXPECT_EQ(Pref("COMPTA.FORMAT_FICHIERS"), u"ECR");
    // The ingredients account was emptied before the save. It comes back as 707900 both in the
    // stored options and in the field, which shows that the page refreshes after saving.
    EXPECT_EQ(TxComptabilite::Lire().IngredientsVentes, u"707900");
    EXPECT_EQ(v->ChIngredients()->Texte(), u"707900");

    // An emptied folder deletes its row.
    v->ChDossier()->SetTexte(QString());
    v->ClicEnregistrer();
    // Only the ECR row goes; the FEC folder, not displayed during this save, must survive it.
    EXPECT_EQ(Pref("COMPTA.DOSSIER_ECR"), u"<aucune>");
    EXPECT_EQ(Pref("COMPTA.DOSSIER_FEC"), u"/tmp/fec");
}

TEST_F(EcranComptabilite, UneLongueurImposeeMarqueLesQuatorzeComptesEtCompleteALaSortie)
{
    // The length is imposed before the page opens, so that the field titles are built with it.
    ImposerLongueur(8);
    TxVueComptabilite* v = Ouvrir();
    const QVector<TZov_Champ*> champs = v->ChampsComptes();
    ASSERT_EQ(champs.size(), 14);
    for (TZov_Champ* c : champs)
        EXPECT_TRUE(c->Titre().endsWith(u" (8)")) << c->Titre().toStdString();
    // A root is only the beginning of an account, so the imposed length does not apply to it and
    // its title carries no mark.
    EXPECT_FALSE(v->ChRacClients()->Titre().endsWith(u" (8)"));
    v->ChCollClients()->SetTexte(QStringLiteral("40"));
    // The padding happens when the field is left, not while typing: 40 gets six zeros on the right
    // to reach eight characters.
    Quitter(v->ChCollClients());
    EXPECT_EQ(v->ChCollClients()->Texte(), u"40000000");
}

TEST_F(EcranComptabilite, EnregistrerDemandeLaRevueOuLaMiseALongueurSelonCeQuiChange)
{
    // A bank account shorter than the length to come.
    Ecrire(QStringLiteral("UPDATE BANQUES SET COMPTE_COMPTABLE = '512' WHERE ID_BANQUE = ?"), {Banque(QStringLiteral("CMB"))});
    TxScenarioCompta s;
    TxVueComptabilite* v = Ouvrir();
    // The imposing box alone: no review, then the question about short accounts.
    v->NbLongueur()->SetValeur(8);
    // Both the length and the box differ from what is stored here, unlike the second part of the
    // test where only the box does.
    v->CbImposer()->SetCoche(true);
    // Length 8 is a rule change: the review comes first; applied, the question follows.
    s.Puis([](QDialog* d) { return int(mrOk); });
    s.Repondre(mrOk);  // the applied review's information
    s.Repondre(mrNo);  // the length question
    v->ClicEnregistrer();
    ASSERT_EQ(s.Dialogues.size(), 1);
    EXPECT_EQ(s.Dialogues[0], u"Revue des comptes des tiers");
    ASSERT_GE(s.Boites.size(), 2) << s.Boites.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(s.Boites[0], u"Options comptables enregistrées ; 0 fiche a changé de compte.");
    // The text is searched and not compared whole, because the number of accounts concerned comes
    // before it and depends on the dossier's contents.
    EXPECT_TRUE(s.Boites[1].contains(u"comptes du dossier ne font pas 8 caractères. Les mettre à la longueur maintenant ?"))
        << s.Boites[1].toStdString();
    EXPECT_EQ(TxComptabilite::LongueurImposee(), 8);

    // Ticking the box alone on a stored length: no review.
    ImposerLongueur(0);
    // Puts the dossier in the state where 8 is stored but not imposed. The page still holds the
    // values of the previous save, so it is reloaded before the box is ticked.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    v->ChargerOptions();
    s.Boites.clear();
    s.Dialogues.clear();
    v->CbImposer()->SetCoche(true);
    // Two boxes are expected, the information and then the question, so two answers are queued.
    // Answering no leaves the short account 512 as it is.
    s.Repondre(mrOk);
    s.Repondre(mrNo);
    v->ClicEnregistrer();
    EXPECT_TRUE(s.Dialogues.isEmpty());
    ASSERT_EQ(s.Boites.size(), 2);
    EXPECT_EQ(s.Boites[0], u"Options comptables enregistrées.");
    EXPECT_TRUE(s.Boites[1].contains(u"ne font pas 8 caractères")) << s.Boites[1].toStdString();

    // A changed root opens the review; cancelled, the stored options come back.
    s.Dialogues.clear();
    // No step is queued for this review, so the scenario cancels it. The typed 410 must then give
    // way to the stored 411, in the field as well as in the database.
    v->ChRacClients()->SetTexte(QStringLiteral("410"));
    v->ClicEnregistrer();
    EXPECT_EQ(s.Dialogues.size(), 1);
    EXPECT_EQ(v->ChRacClients()->Texte(), u"411");
    EXPECT_EQ(TxComptabilite::Lire().RacineClients, u"411");
}

TEST_F(EcranComptabilite, LesRefusDeLEnregistrementGardentLaSaisie)
{
    // The collective accounts are compulsory in this mode, so emptying one is enough to have the
    // save refused.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.MODE_TIERS"), QStringLiteral("AUXILIAIRE"));
    TxScenarioCompta s;
    TxVueComptabilite* v = Ouvrir();
    v->ChCollClients()->SetTexte(QString());
    v->ChJournalVentes()->SetTexte(QStringLiteral("VT"));
    v->ClicEnregistrer();
    EXPECT_EQ(s.Derniere(), u"L'enregistrement des options comptables n'a pas abouti : en mode auxiliaire, les collectifs clients "
                            u"et fournisseurs sont obligatoires.");
    // The journal was valid, yet it is not stored: a refusal writes none of the options. The page
    // keeps VT so that the user can correct the other field without typing everything again.
    EXPECT_EQ(v->ChJournalVentes()->Texte(), u"VT");
    EXPECT_EQ(TxComptabilite::Lire().JournalVentes, u"VE");

    // The box ticked but not saved: the stored length is told.
    v->CbImposer()->SetCoche(true);
    // The button goes by the stored setting, not by the box on screen, which explains why the
    // message speaks of 11 characters although the box is ticked.
    v->ClicLongueur();
    EXPECT_EQ(s.Derniere(), u"Cochez d'abord « Imposer cette longueur à tous les comptes du dossier » et enregistrez : la "
                            u"longueur des comptes est aujourd'hui de 11 caractères.");
}

TEST_F(EcranComptabilite, LaRevueMontreFiltreEtRefuseCeQuIlFaut)
{
    Client(QStringLiteral("HELENE"), QStringLiteral("Hélène Garage"), QStringLiteral("411HELENE"));
    Client(QStringLiteral("MARC"), QStringLiteral("Marc Auto"), QStringLiteral("411MARC"));
    // The new root is changed only in this copy of the options. The review computes its proposals
    // from the copy, and nothing is stored before Appliquer.
    TxOptionsComptables o = TxComptabilite::Lire();
    o.RacineClients = QStringLiteral("410");
    TxDialogueRevue* d = nullptr;
    // The unique_ptr owns the dialog, while d is an output that gives access to its fields and
    // rows. Use d only as long as f lives.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRevue(o, TxComptabilite::RevueComptes(o), d));
    auto* tab = EnfantComptabiliteEcran<TZov_Tableau>(f.get(), "Revue");
    ASSERT_EQ(tab->NbLignes(), 2);
    d->FRecherche->SetTexte(QStringLiteral("helene"));
    ASSERT_EQ(tab->NbLignes(), 1);
    EXPECT_EQ(d->LireCellule(0, 3), u"Hélène Garage");
    // Root 410, then the code HELENE, make nine characters; two zeros bring the account to the
    // default length of 11.
    EXPECT_EQ(d->LireCellule(0, 5), u"410HELENE00");

    // Column 5 is the new account, compulsory and limited to 20 characters (the second case has
    // 21). Column 7, the deposit account, may be emptied. Column 3 is the name, which is not
    // editable: it is refused without a message.
    const struct {
        int Colonne;
        const char* Valeur;
        bool Accepte;
        const char* Message;
    } cas[] = {
        {5, "", false, "Un compte ne reste pas vide."},
        {5, "411234567890123456789", false, "Un compte tient en 20 caractères au plus."},
        {7, "", true, ""},
        {3, "X", false, ""},
    };
    for (const auto& c : cas) {
        QString m;
        EXPECT_EQ(CelluleComptabiliteEcran(tab, 0, c.Colonne, QString::fromUtf8(c.Valeur), m), c.Accepte) << c.Valeur;
        EXPECT_EQ(m, QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(d->LireCellule(0, 7), u"");

    // Retyped equal to the current accounts, the other row counts as unchanged.
    d->FRecherche->SetTexte(QStringLiteral("marc"));
    QString m;
    // Letter case does not count in the comparison, so 411marc equals the current 411MARC. The
    // deposit account must match too before the row counts as unchanged.
    EXPECT_TRUE(CelluleComptabiliteEcran(tab, 0, 5, QStringLiteral("411marc"), m));
    EXPECT_TRUE(CelluleComptabiliteEcran(tab, 0, 7, QStringLiteral("4191MARC"), m));
    EXPECT_EQ(EnfantComptabiliteEcran<TZov_Etiquette>(f.get(), "Bilan")->Texte().left(40), u"1 fiche change de compte avec la nouvell");

    // Unticking "only the changing ones" shows every row.
    d->FRecherche->SetTexte(QString());
    // The search is cleared but the other filter still holds: HELENE alone changes, as MARC has
    // been typed back to its current accounts.
    EXPECT_EQ(tab->NbLignes(), 1);
    d->FChangesSeuls->SetCoche(false);
    EXPECT_EQ(tab->NbLignes(), 2);

    // All the rows are passed, changed or not, and the result counts only the customers whose
    // accounts really changed.
    EXPECT_EQ(TxComptabilite::Appliquer(o, d->FLignes), 1);
    // COALESCE is needed because joining a NULL deposit account would make the whole text NULL.
    // Sorted by code, HELENE comes first; nothing follows the slash since her deposit account was
    // emptied in the review.
    EXPECT_EQ(Texte(QStringLiteral("SELECT COMPTE_COMPTABLE || '/' || COALESCE(COMPTE_ACOMPTE, '') FROM TIERS_CLIENT C JOIN "
                                   "TIERS T ON T.ID_TIERS = C.ID_TIERS ORDER BY T.CODE")),
              u"410HELENE00/");
}

TEST_F(EcranComptabilite, SansTiersLaRevueNeChangeRienEtEnregistreLesOptions)
{
    // With neither customers nor suppliers the review has no rows, but it must still be able to
    // save the options.
    Ecrire(QStringLiteral("DELETE FROM TIERS_CLIENT"));
    Ecrire(QStringLiteral("DELETE FROM TIERS_FOURNISSEUR"));
    TxScenarioCompta s;
    TxVueComptabilite* v = Ouvrir();
    v->ChRacFourn()->SetTexte(QString());
    v->ChRacClients()->SetTexte(QStringLiteral("410"));
    QString vide;
    // Only one step is queued. It accepts the review, the save is refused, and the dialog that
    // comes back finds the queue empty and is cancelled: two dialogs in all. The captured text is
    // therefore read after ClicRevoir returns.
    s.Puis([&vide](QDialog* d) {
        vide = d->findChild<TZov_Tableau*>()->MessageVide();
        EXPECT_EQ(d->findChild<TZov_Tableau*>()->NbLignes(), 0);
        return int(mrOk);
    });
    v->ClicRevoir();
    EXPECT_EQ(vide, u"Aucun compte ne change.");
    // The supplier root emptied: the save of « Appliquer » refuses, the dialog comes back, then is cancelled.
    EXPECT_EQ(s.Boites.value(0), u"L'enregistrement des options comptables n'a pas abouti : en mode compte de la fiche, les "
                                 u"racines clients et fournisseurs sont obligatoires.");
    EXPECT_EQ(s.Dialogues.size(), 2);
    // Reloading brings back the supplier root emptied above, so the same change of customer root
    // can now be saved.
    v->ChargerOptions();
    v->ChRacClients()->SetTexte(QStringLiteral("410"));
    s.Boites.clear();
    s.Puis([](QDialog*) { return int(mrOk); });
    v->ClicRevoir();
    EXPECT_EQ(s.Derniere(), u"Options comptables enregistrées ; 0 fiche a changé de compte.");
    EXPECT_EQ(TxComptabilite::Lire().RacineClients, u"410");
}

TEST_F(EcranComptabilite, LaMiseALongueurCompleteEtRefuse)
{
    TxScenarioCompta s;
    QVector<TxCompteHorsLongueur> lignes = TxComptabilite::ComptesHorsLongueur(8);
    ASSERT_FALSE(lignes.isEmpty());
    TxDialogueLongueur* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueLongueur(8, lignes, d));
    EXPECT_TRUE(EnfantComptabiliteEcran<TZov_Etiquette>(f.get(), "Aide")->Texte().contains(u"(706 donne 70600000)"));
    auto* tab = EnfantComptabiliteEcran<TZov_Tableau>(f.get(), "Longueur");
    // The cases run in order on the same cell. 4111 is accepted and padded to 41110000; each
    // refused entry after it must leave that proposal untouched. A lone blank counts as empty, and
    // the third case is ten characters long for a limit of eight.
    const struct {
        const char* Valeur;
        bool Accepte;
        const char* Message;
        const char* Propose;
    } cas[] = {
        {"4111", true, "", "41110000"},
        {"411-1", false, "Un compte ne porte que des lettres et des chiffres.", "41110000"},
        {"4111111111", false, "Un compte tient ici en 8 caractères.", "41110000"},
        {" ", false, "Un compte ne reste pas vide.", "41110000"},
    };
    for (const auto& c : cas) {
        QString m;
        EXPECT_EQ(CelluleComptabiliteEcran(tab, 0, 3, QString::fromLatin1(c.Valeur), m), c.Accepte) << c.Valeur;
        EXPECT_EQ(m, QString::fromUtf8(c.Message));
        EXPECT_EQ(d->LireCellule(0, 3), QString::fromLatin1(c.Propose));
    }

    // Every account at length 8: only the information, no dialog.
    for (TxCompteHorsLongueur& l : lignes)
        l.Coche = true;
    // Only ticked rows are meant to be changed, hence the loop above. Once all are brought to
    // length, the next call has nothing left to propose.
    TxComptabilite::MettreALongueur(8, lignes);
    // False means that nothing was done. The message goes through the scenario's hook, so s must
    // still be alive here.
    EXPECT_FALSE(xMettreALongueur(8));
    EXPECT_EQ(s.Derniere(), u"Tous les comptes du dossier font déjà 8 caractères.");
    EXPECT_TRUE(s.Dialogues.isEmpty());
}

TEST_F(EcranComptabilite, LesLibellesSeControlentSInserentEtSEnregistrent)
{
    TxScenarioCompta s;
    TxVueComptabilite* v = Ouvrir();
    EXPECT_TRUE(v->EtiLibelles()->Texte().endsWith(u"« FAC-00000125 Menuiserie Voldan SARL »."));

    // The dialog is used directly, without being shown: its widgets are built first, then filled
    // with the stored templates.
    TxDialogueLibelles d;
    d.Construire();
    d.Remplir(TxComptabilite::LireLibelles());
    TZov_Champ* facture = d.Debut(leFacture);
    facture->SetTexte(QStringLiteral("[Numéro] [Client]"));
    EXPECT_EQ(facture->Message(), u"Pas un champ, restera tel quel : [Client]");
    // Names between brackets are recognised whatever their case and accents: both spellings stand
    // for [Numéro], so no warning shows and the preview puts the sample number in their place.
    for (const char* nom : {"[numero]", "[NUMÉRO]"}) {
        facture->SetTexte(QString::fromUtf8(nom));
        EXPECT_EQ(facture->Message(), u"") << nom;
        EXPECT_TRUE(d.Apercu(lgVentes).contains(u"Ligne du client : FAC-00000125")) << d.Apercu(lgVentes).toStdString();
    }

    // Inserted between two words: a blank each side; into an empty field: none.
    facture->SetTexte(QStringLiteral("Facture client"));
    facture->Edit()->setFocus();
    // The dialog is not on screen, so setFocus alone cannot be relied on to deliver the event. It
    // is sent by hand to tell the dialog which field an insertion goes to.
    QFocusEvent entree(QEvent::FocusIn);
    QCoreApplication::sendEvent(facture->Edit(), &entree);
    // Position 7 is just after "Facture", before the existing blank. The result must have one
    // blank on each side of the inserted name, without doubling that one.
    facture->Edit()->setProperty("caret", 7);
    d.Inserer(QStringLiteral("[Nom tiers]"));
    EXPECT_EQ(facture->Texte(), u"Facture [Nom tiers] client");
    TZov_Champ* avoir = d.Debut(leAvoir);
    avoir->SetTexte(QString());
    avoir->Edit()->setProperty("caret", 0);
    d.Inserer(QStringLiteral("[Nom tiers]"));
    EXPECT_EQ(avoir->Texte(), u"[Nom tiers]");

    // A purchases insertion while the last field is a sales one: the supplier invoice's template.
    d.Onglet(lgAchats);
    d.Inserer(QStringLiteral("[Journal]"));
    EXPECT_EQ(d.Debut(leFactureFou)->Texte(), u"[Numéro] [Nom tiers] [Journal]");

    // A sales line over 60 characters shows its ECR cut.
    d.Ajout(lgVentes, llProduit)->SetTexte(QStringLiteral("avec une suite assez longue pour dépasser la limite"));
    EXPECT_TRUE(d.Apercu(lgVentes).contains(u"      au format ECR, coupé à 60 caractères : ")) << d.Apercu(lgVentes).toStdString();

    // Through the dialog: a cleared template saves as the factory one; an unknown name asks.
    s.Puis([](QDialog* f) {
        // Libelle100 is the beginning of the invoice template and Libelle101 that of the credit
        // note, as the stored values checked below show.
        EnfantComptabiliteEcran<TZov_Champ>(f, "Libelle100")->SetTexte(QString());
        EnfantComptabiliteEcran<TZov_Champ>(f, "Libelle101")->SetTexte(QStringLiteral("[Numéro] [Client]"));
        return int(mrOk);
    });
    // Answers the question about the unknown name: yes saves the template as typed, with [Client]
    // kept as plain text.
    s.Repondre(mrYes);
    EXPECT_TRUE(xModifierLibelles());
    EXPECT_TRUE(s.Derniere().startsWith(u"[Client] : ce ne sont pas des champs")) << s.Derniere().toStdString();
    const TxLibellesEcritures l = TxComptabilite::LireLibelles();
    EXPECT_EQ(l.Debuts[leFacture], TxComptabilite::LibellesParDefaut().Debuts[leFacture]);
    EXPECT_EQ(l.Debuts[leAvoir], u"[Numéro] [Client]");

    // Back to the factory templates, then cancelled: nothing changes.
    s.Puis([](QDialog* f) {
        // The button only refills the fields of the dialog. The step checks the factory text
        // there, then cancels, so the stored credit note template must remain the one saved
        // before.
        EnfantComptabiliteEcran<TZov_Bouton>(f, "Origine")->Cliquer();
        EXPECT_EQ(EnfantComptabiliteEcran<TZov_Champ>(f, "Libelle101")->Texte(), u"[Numéro] [Nom tiers]");
        return int(mrCancel);
    });
    EXPECT_FALSE(xModifierLibelles());
    EXPECT_EQ(TxComptabilite::LireLibelles().Debuts[leAvoir], u"[Numéro] [Client]");
}
