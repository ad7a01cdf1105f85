// The assistant state and its panel on their real widgets: the refusals
// before sending, a question answered by the messages API played by a TLS
// peer, stops and late answers, the panel's looks, keys, layout, links,
// export and API key, and the home's compact panel.
#include "assistant/JournalAssistant.h"
#include "core/Protection.h"
#include "screens/27-assistant/Discussion.h"
#include "screens/27-assistant/Panneau.h"
#include "tests/screens/27-assistant/DossierEcranAssistant.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/Controles.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Fichier.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Panneau : public DossierEcranAssistant {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TxVueAssistant* V = nullptr;
    TxPanneauAssistant* P = nullptr;
    QTemporaryDir FSorties;

    void SetUp() override
    {
        DossierEcranAssistant::SetUp();
        FFenetre = std::make_unique<TxFenetreEssai>(900, 760);
        V = static_cast<TxVueAssistant*>(FFenetre->Montrer(new TxVueAssistant));
        P = V->Panneau();
        // A dialog no case expects fails it instead of waiting for a person.
        SurMontrerModal = [](QDialog* d) {
            ADD_FAILURE() << "boîte imprévue : " << d->windowTitle().toStdString();
            return int(mrCancel);
        };
        V->Activer();
    }
    void TearDown() override
    {
        FHote.reset();
        FFenetre.reset();
        SurOuvrirEcran = nullptr;
        SurOuvrirFiche = nullptr;
        SurDemanderFichierExport = nullptr;
        DossierEcranAssistant::TearDown();
    }
    QVector<TxBulle> Bulles() const { return AssistantEtat().Bulles(); }
    bool Fini() { return Attendre([] { return !AssistantEtat().EnCours(); }); }
    void Ecrire(const QString& texte)
    {
        P->Rafraichir();
        P->Saisie()->SetTexte(texte);
        P->Bouton()->Cliquer();
    }
    // The panel alone at that size, out of the view's layout.
    void Dimensionner(int largeur, int hauteur)
    {
        if (!FHote) {
            FHote = std::make_unique<QWidget>();
            FHote->resize(400, 300);
            FHote->show();
            P->setParent(FHote.get());
            P->show();
        }
        P->setGeometry(0, 0, largeur, hauteur);
    }
    std::unique_ptr<QWidget> FHote;
    // Every text a person can read on the panel.
    QStringList TextesVisibles() const
    {
        QStringList t;
        for (TZov_Etiquette* e : V->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        for (TZov_Lien* l : V->findChildren<TZov_Lien*>())
            t << l->Texte();
        for (TZov_Bouton* b : V->findChildren<TZov_Bouton*>())
            t << b->Libelle();
        for (const TxBulle& b : AssistantEtat().Bulles())
            t << b.Texte << b.Note;
        t << P->Conversation()->Vide() << P->Saisie()->Texte();
        return t;
    }
};

TEST_F(Panneau, RefusAvantLEnvoiDansLOrdre)
{
    struct Cas {
        const char* Nom;
        std::function<void()> Poser;
        QString Note;
        bool Question; // the question bubble comes before the note
    };
    const Cas cas[] = {
        {"sans accord", [] {}, xTexteCoupure(1, true), false},
        {"sans clé",
         [] {
             Consentir();
             TxConfigAssistant::PoserCle({});
             TxConnexion::EcrireReglage(QStringLiteral("Assistant"), QStringLiteral("Adresse"), {});
         },
         u"L'assistant n'est pas relié au service sur ce poste : un administrateur colle une clé de l'API par le lien « Clé de l'API… » en haut du panneau."_qs,
         true},
        {"sans vue", [this] { TxConfigAssistant::PoserCle(CleEssai); TxConnexion::EcrireReglage(QStringLiteral("Assistant"), QStringLiteral("Adresse"), FApi.Adresse()); Vendeur({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}}); },
         u"Aucune des données que lit l'assistant ne vous est ouverte : voyez vos droits avec l'administrateur."_qs, true},
        {"sans tables", [this] { Admin(); Supprimer(QStringLiteral("DROP VIEW IA_PIECES_VENTE")); },
         u"Ce dossier n'a pas encore l'assistant : sa mise à niveau est à faire (Paramètres ▸ Maintenance de la base)."_qs, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        c.Poser();
        for (bool creer : {false, true}) {
            AssistantEtat().Nouvelle();
            if (creer)
                AssistantEtat().Creer(QStringLiteral("Fais un devis pour Durand"), QStringLiteral("DEVIS"));
            else
                AssistantEtat().Envoyer(QStringLiteral("  Combien de clients ?  "));
            const QVector<TxBulle> b = Bulles();
            const bool question = c.Question && !creer;
            ASSERT_EQ(b.size(), question ? 2 : 1);
            if (question)
                EXPECT_EQ(b[0].Texte, u"Combien de clients ?");
            EXPECT_EQ(b.last().Texte, c.Note);
            EXPECT_TRUE(b.last().Erreur);
        }
    }
    EXPECT_EQ(FApi.NbRequetes(), 0);
}

TEST_F(Panneau, UneQuestionAvecUneRecherche)
{
    Consentir();
    P->Rafraichir();
    Suite(FApi, {ReponseRecherche(QStringLiteral("les clients"), QStringLiteral("SELECT CODE FROM IA_CLIENTS")),
                 ReponseTexte(QStringLiteral("| Code |\\n|--|\\n| C1 |"))});
    Ecrire(QStringLiteral("Mes clients ?"));
    EXPECT_EQ(P->Bouton()->Libelle(), u"Arrêter");
    EXPECT_FALSE(P->Saisie()->isEnabled());
    EXPECT_TRUE(P->Saisie()->Texte().isEmpty());
    // A question sent while another runs does nothing.
    AssistantEtat().Envoyer(QStringLiteral("Une autre ?"));
    ASSERT_TRUE(Fini());
    const QVector<TxBulle> b = Bulles();
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1].Texte, u"| Code |\n|--|\n| C1 |");
    EXPECT_EQ(b[1].Note, u"1 recherche · 1 s");
    EXPECT_EQ(FApi.NbRequetes(), 2);
    EXPECT_EQ(P->Bouton()->Libelle(), u"Envoyer");
    ASSERT_EQ(P->Liens().size(), 1);
    EXPECT_EQ(P->Liens()[0]->Texte(), u"› Exporter le résultat…");
    EXPECT_TRUE(P->ZoneLiens()->isVisible());
    EXPECT_EQ(P->Compteur()->Texte(), u"Ce mois : 1 échange");
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ISSUE FROM ASSISTANT_ECHANGES"), {}, {}), u"REPONDU");
    // The key went in its header only.
    EXPECT_TRUE(FApi.Requetes()[0].EnTetes.contains(("x-api-key: " + CleEssai).toUtf8()));
    for (const QString& t : TextesVisibles())
        EXPECT_FALSE(t.contains(CleEssai));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ASSISTANT_ECHANGES WHERE QUESTION CONTAINING ? "
                                                        "OR REPONSE CONTAINING ? OR ERREUR CONTAINING ?"),
                                         {CleEssai, CleEssai, CleEssai}, -1),
              0);
    // A blank question does nothing.
    Ecrire(QStringLiteral("   "));
    EXPECT_EQ(Bulles().size(), 2);
    EXPECT_FALSE(AssistantEtat().EnCours());
}

TEST_F(Panneau, ArreterEtNouvelleIgnorentLaReponseTardive)
{
    Consentir();
    P->Rafraichir();
    FApi.Retarder(700);
    Suite(FApi, {ReponseTexte(QStringLiteral("trop tard"))});
    Ecrire(QStringLiteral("Première ?"));
    ASSERT_TRUE(AssistantEtat().EnCours());
    P->Bouton()->Cliquer(); // "Arrêter"
    QVector<TxBulle> b = Bulles();
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1].Texte, u"Question arrêtée.");
    EXPECT_FALSE(b[1].Erreur);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ISSUE FROM ASSISTANT_ECHANGES"), {}, {}), u"ABANDON");
    QTest::qWait(1000);
    EXPECT_EQ(Bulles().size(), 2);

    Ecrire(QStringLiteral("Deuxième ?"));
    ASSERT_TRUE(AssistantEtat().EnCours());
    P->LienNouvelle()->OnClick(nullptr);
    EXPECT_TRUE(Bulles().isEmpty());
    EXPECT_FALSE(AssistantEtat().EnCours());
    QTest::qWait(1000);
    EXPECT_TRUE(Bulles().isEmpty());
    EXPECT_TRUE(AssistantEtat().Attente().isEmpty());
}

TEST_F(Panneau, LaBoucleTourneAttendantLeModele)
{
    Consentir();
    P->Rafraichir();
    FApi.Retarder(2000);
    Suite(FApi, {ReponseTexte(QStringLiteral("Voici."))});
    bool tic = false;
    bool ticPendant = false;
    QTimer::singleShot(300, [&] {
        tic = true;
        ticPendant = AssistantEtat().EnCours();
    });
    Ecrire(QStringLiteral("Lent ?"));
    EXPECT_EQ(AssistantEtat().Attente(), u"Je réfléchis…");
    ASSERT_TRUE(Fini());
    EXPECT_TRUE(tic);
    EXPECT_TRUE(ticPendant);
    EXPECT_EQ(Bulles().last().Texte, u"Voici.");
    EXPECT_EQ(Bulles().last().Note, u"2 s");
}

TEST_F(Panneau, NotesDeDureeEtReponseCoupee)
{
    struct Cas {
        int Ms, N;
        QString Note;
    };
    const Cas cas[] = {{300, 0, u"1 s"_qs}, {2500, 2, u"2 recherches · 2 s"_qs}, {3500, 1, u"1 recherche · 4 s"_qs},
                       {12000, 2, u"2 recherches · 12 s"_qs}};
    for (const Cas& c : cas)
        EXPECT_EQ(xNoteDuree(c.Ms, c.N), c.Note);
    Consentir();
    P->Rafraichir();
    FApi.Repondre(200, "{\"stop_reason\":\"max_tokens\",\"usage\":{\"input_tokens\":1,\"output_tokens\":1},"
                       "\"content\":[{\"type\":\"text\",\"text\":\"Début\"}]}");
    Ecrire(QStringLiteral("Longue ?"));
    ASSERT_TRUE(Fini());
    EXPECT_TRUE(Bulles().last().Texte.endsWith(QStringLiteral("\r\n\r\n(La réponse a été coupée : elle était trop longue.)")))
        << Bulles().last().Texte.toStdString();
}

TEST_F(Panneau, UnAutreUtilisateurRenouvelleLaConversation)
{
    Consentir();
    Suite(FApi, {ReponseTexte(QStringLiteral("Oui."))});
    Ecrire(QStringLiteral("Bonjour ?"));
    ASSERT_TRUE(Fini());
    EXPECT_EQ(Bulles().size(), 2);
    P->Activer();
    EXPECT_EQ(Bulles().size(), 2);
    Vendeur({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}});
    P->Activer();
    EXPECT_TRUE(Bulles().isEmpty());
}

TEST_F(Panneau, TroisAspects)
{
    // Off, for an administrator: the button invites to switch on.
    EXPECT_EQ(P->Bouton()->Libelle(), u"Activer l'assistant…");
    EXPECT_TRUE(P->Bouton()->isEnabled());
    EXPECT_FALSE(P->Saisie()->isVisible());
    EXPECT_FALSE(P->BoutonCreer()->isVisible());
    EXPECT_FALSE(P->LienCouper()->isVisible());
    EXPECT_TRUE(P->LienCle()->isVisible());
    EXPECT_EQ(P->LienCle()->Texte(), u"Clé de l'API : en place");
    EXPECT_EQ(P->Conversation()->Vide(), xTexteCoupure(1, true));
    Vendeur({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}});
    P->Rafraichir();
    EXPECT_FALSE(P->Bouton()->isEnabled());
    EXPECT_FALSE(P->LienCle()->isVisible());
    EXPECT_TRUE(P->Conversation()->Vide().endsWith(QStringLiteral("Demandez-le à votre administrateur.")));
    Admin();
    Supprimer(QStringLiteral("DROP TABLE ASSISTANT_ACCORDS"));
    P->Rafraichir();
    EXPECT_FALSE(P->Bouton()->isEnabled());
    EXPECT_EQ(P->Conversation()->Vide(), xTexteCoupure(0, true));
}

TEST_F(Panneau, AllumeEtOccupe)
{
    Consentir();
    P->Rafraichir();
    EXPECT_EQ(P->Bouton()->Libelle(), u"Envoyer");
    EXPECT_EQ(P->Bouton()->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_TRUE(P->Saisie()->isVisible());
    EXPECT_TRUE(P->Saisie()->isEnabled());
    EXPECT_TRUE(P->LienCouper()->isVisible());
    // « Créer » stands 6 left of the send button, the field 8 left of it.
    ASSERT_TRUE(P->BoutonCreer()->isVisible());
    EXPECT_EQ(P->BoutonCreer()->geometry().right() + 1, P->Bouton()->x() - 6);
    EXPECT_EQ(P->Saisie()->geometry().right() + 1, P->BoutonCreer()->x() - 8);
    FApi.Retarder(500);
    Suite(FApi, {ReponseTexte(QStringLiteral("ok"))});
    Ecrire(QStringLiteral("Occupé ?"));
    EXPECT_EQ(P->Bouton()->Genre(), TxGenreBouton::gbSecondaire);
    EXPECT_FALSE(P->Saisie()->isEnabled());
    ASSERT_TRUE(Fini());
    EXPECT_TRUE(P->Saisie()->isEnabled());
}

TEST_F(Panneau, ToucheEntreeEtLignesDuChamp)
{
    Consentir();
    P->Rafraichir();
    Suite(FApi, {ReponseTexte(QStringLiteral("Reçu."))});
    QTextEdit* m = P->Saisie()->Memo();
    m->setFocus();
    QTest::keyClicks(m, QStringLiteral("Deux"));
    QTest::keyClick(m, Qt::Key_Return);
    QTest::keyClicks(m, QStringLiteral("lignes"));
    EXPECT_EQ(P->Saisie()->Texte(), u"Deux\r\nlignes");
    QTest::keyClick(m, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(P->Saisie()->Texte().isEmpty());
    ASSERT_TRUE(Fini());
    EXPECT_EQ(Bulles()[0].Texte, u"Deux\r\nlignes");

    struct Cas {
        int Hauteur, Champ;
    };
    const Cas cas[] = {{600, 104}, {609, 104}, {610, 122}, {700, 140}, {790, 158}, {800, 158}, {1200, 158}};
    for (const Cas& c : cas) {
        Dimensionner(700, c.Hauteur);
        EXPECT_EQ(P->Saisie()->height(), c.Champ) << c.Hauteur;
        EXPECT_EQ(P->Saisie()->geometry().bottom(), c.Hauteur - 1);
        EXPECT_LE(P->Saisie()->geometry().right(), P->Bouton()->x() - 8);
        EXPECT_EQ(P->Conversation()->y(), 26);
    }
}

TEST_F(Panneau, LiensDesFiches)
{
    struct Cas {
        QString Genre, Vue, Droit;
        bool Ouvre;
    };
    const Cas cas[] = {
        {u"CLIENT"_qs, u"TIERS.CLIENTS.FICHE"_qs, u"TIERS.CLIENTS"_qs, true},
        {u"FOURNISSEUR"_qs, u"TIERS.FOURNISSEURS.FICHE"_qs, u"TIERS.FOURNISSEURS"_qs, true},
        {u"ARTICLE"_qs, u"CATALOGUE.ARTICLES.FICHE"_qs, u"CATALOGUE.ARTICLES"_qs, true},
        {u"VEHICULE"_qs, u"VEHICULES.FICHIER.FICHE"_qs, u"VEHICULES.FICHIER"_qs, true},
        {u"client"_qs, {}, {}, false},
        {u"PIECE"_qs, {}, {}, false}, // no such document
    };
    for (const Cas& c : cas) {
        QString vue, droit;
        EXPECT_EQ(CleLienAssistant(c.Genre, 999, vue, droit), c.Ouvre) << c.Genre.toStdString();
        EXPECT_EQ(vue, c.Vue);
        EXPECT_EQ(droit, c.Droit);
    }
    // An answer with links: they flow under it, the export link last.
    Consentir();
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& v, const QString& e, const QString&) { ouvertes << v + u'#' + e; };
    const auto fiche = [](int id, const QString& libelle) {
        return QStringLiteral("{\"stop_reason\":\"tool_use\",\"usage\":{\"input_tokens\":1,\"output_tokens\":1},\"content\":"
                              "[{\"type\":\"tool_use\",\"id\":\"f%1\",\"name\":\"montrer_fiche\",\"input\":{\"genre\":"
                              "\"CLIENT\",\"id\":%1,\"libelle\":\"%2\"}}]}")
            .arg(id)
            .arg(libelle)
            .toUtf8();
    };
    Suite(FApi, {fiche(7, QStringLiteral("Durand et fils, mécanique générale")), fiche(8, QStringLiteral("Martin")),
                 fiche(9, QStringLiteral("Garage Lefebvre de la Grande Rue")), ReponseTexte(QStringLiteral("Trois."))});
    Ecrire(QStringLiteral("Mes clients ?"));
    ASSERT_TRUE(Fini());
    ASSERT_EQ(P->Liens().size(), 3);
    P->Liens()[1]->OnClick(P->Liens()[1]);
    EXPECT_EQ(ouvertes, QStringList{u"TIERS.CLIENTS.FICHE#8"_qs});
    Dimensionner(300, 700);
    for (TZov_Lien* l : P->Liens())
        EXPECT_LE(l->geometry().right(), 299);
    EXPECT_GT(P->Liens()[2]->y(), P->Liens()[0]->y()); // a second row
}

TEST_F(Panneau, ExportDUneRecherche)
{
    Consentir();
    Connexion().DansTransaction([] {
        for (int i = 0; i < 150; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                                 {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
    });
    Suite(FApi, {ReponseRecherche(QStringLiteral("tous les couples"),
                                  QStringLiteral("SELECT A.CODE, B.CODE AS AUTRE FROM IA_CLIENTS A CROSS JOIN IA_CLIENTS B")),
                 ReponseTexte(QStringLiteral("Beaucoup."))});
    Ecrire(QStringLiteral("Les couples ?"));
    ASSERT_TRUE(Fini());
    ASSERT_EQ(AssistantEtat().Recherches().size(), 1);
    QString propose;
    const QString fichier = FSorties.filePath(QStringLiteral("couples"));
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString& nom, QString& f, int& filtre) {
        propose = nom;
        f = fichier;
        filtre = 0;
        return true;
    };
    TxBoites boites;
    // Without the right to export: the refusal, no file.
    Vendeur({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}});
    P->ChoisirRecherche();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(propose.isEmpty());
    Admin();
    P->Liens().last()->OnClick(nullptr);
    EXPECT_EQ(propose, u"tous les couples");
    ASSERT_EQ(boites.Vues.size(), 2u);
    EXPECT_TRUE(boites.Vues[1].Texte.contains(QStringLiteral(" lignes exportées vers :\r\n") + fichier + QStringLiteral(".xlsx")))
        << boites.Vues[1].Texte.toStdString();
    EXPECT_TRUE(boites.Vues[1].Texte.contains(QStringLiteral("\r\n\r\nL'export s'arrête à 20")));
    const QString python = QStringLiteral("/usr/bin/python3");
    EXIGER_CONTROLE(QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0, "python3-openpyxl");
    QProcess py;
    py.start(python, {QStringLiteral("-c"),
                                         QStringLiteral("import openpyxl,sys; f=openpyxl.load_workbook(sys.argv[1]); "
                                                        "s=f.active; print(s.title, s.max_row, s.cell(1,2).value)"),
                                         fichier + QStringLiteral(".xlsx")});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QString sortie = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    EXPECT_EQ(sortie, u"Résultat 20001 AUTRE");
}

TEST_F(Panneau, CleDeLAPI)
{
    TxBoites boites;
    Vendeur({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}});
    P->ReglerCle();
    EXPECT_TRUE(boites.Vues.empty());
    Admin();
    const QString neuve = QStringLiteral("sk-ant-neuve-5d2e");
    bool masque = false;
    boites.Cliquer(QStringLiteral("Non"));
    boites.Cliquer(QStringLiteral("Valider"), [&](QDialog* d) {
        auto* c = d->findChild<TZov_Champ*>();
        ASSERT_TRUE(c);
        masque = c->MotDePasse();
        c->SetTexte(neuve);
    });
    P->LienCle()->OnClick(nullptr);
    EXPECT_TRUE(masque);
    ASSERT_EQ(boites.Vues.size(), 3u);
    EXPECT_EQ(boites.Vues[2].Texte, u"La clé est enregistrée pour ce poste : posez votre question.");
    EXPECT_EQ(TxConfigAssistant::Lire().Cle, neuve);
    EXPECT_EQ(P->LienCle()->Texte(), u"Clé de l'API : en place");
    for (const QString& t : TextesVisibles())
        EXPECT_FALSE(t.contains(neuve));
    for (const QString& racine : {FConfig.Perso(), FConfig.Public(), FConfig.Programme()})
        for (const QFileInfo& f : QDir(racine).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            QFile x(f.absoluteFilePath());
            ASSERT_TRUE(x.open(QIODevice::ReadOnly));
            EXPECT_FALSE(x.readAll().contains(neuve.toUtf8())) << f.absoluteFilePath().toStdString();
        }
    boites.Cliquer(QStringLiteral("Oui"));
    P->ReglerCle();
    EXPECT_EQ(boites.Vues.back().Texte, u"La clé de ce poste est effacée.");
    EXPECT_TRUE(TxConfigAssistant::Lire().Cle.isEmpty());
    EXPECT_EQ(P->LienCle()->Texte(), u"Clé de l'API…");
}

TEST_F(Panneau, UneCleQuiNePeutEtreGardeeSeDit)
{
    TxBoites boites;
    Admin();
    boites.Cliquer(QStringLiteral("Oui"));
    P->ReglerCle();
    ASSERT_TRUE(TxConfigAssistant::Lire().Cle.isEmpty());
    // A machine key others may read: the typed key cannot be kept protected.
    const QString cleMachine = CheminCleMachine();
    QFile::setPermissions(cleMachine, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    boites.Cliquer(QStringLiteral("Valider"), [&](QDialog* d) {
        auto* c = d->findChild<TZov_Champ*>();
        ASSERT_TRUE(c);
        c->SetTexte(QStringLiteral("sk-ant-perdue"));
    });
    P->ReglerCle();
    QFile::setPermissions(cleMachine, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(boites.Vues.back().Texte,
              QStringLiteral("La clé n'est pas enregistrée : la configuration %1 ne peut pas être réécrite par ce compte. Un "
                             "administrateur du poste l'y pose, ou chacun la donne par la variable d'environnement "
                             "ANTHROPIC_API_KEY.")
                  .arg(TxConnexion::CheminConfig()));
    EXPECT_TRUE(TxConfigAssistant::Lire().Cle.isEmpty());
    EXPECT_EQ(P->LienCle()->Texte(), u"Clé de l'API…");
}

TEST_F(Panneau, LePanneauCompactMontreLaMemeConversation)
{
    InstallerEcransAssistant();
    EXPECT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("OUTILS.ASSISTANT")));
    ASSERT_TRUE(SurCreerPanneauAssistant);
    std::unique_ptr<TxPanneauAssistantHote> hote(SurCreerPanneauAssistant(nullptr));
    auto* compact = static_cast<TxPanneauAssistant*>(hote.get());
    compact->SetCompact(true);
    compact->resize(500, 400);
    compact->Activer();
    EXPECT_FALSE(compact->LienAgrandir()->isHidden());
    EXPECT_TRUE(compact->LienCle()->isHidden()); // a key is set
    Consentir();
    Suite(FApi, {ReponseTexte(QStringLiteral("Partout."))});
    compact->Activer();
    EXPECT_TRUE(compact->LienCouper()->isHidden());
    compact->Saisie()->SetTexte(QStringLiteral("Ici ?"));
    compact->Bouton()->Cliquer();
    ASSERT_TRUE(Fini());
    P->Conversation()->grab();
    compact->Conversation()->grab();
    EXPECT_EQ(P->Conversation()->TexteConversation(), u"> Ici ?\r\n\r\nPartout.");
    EXPECT_EQ(compact->Conversation()->TexteConversation(), P->Conversation()->TexteConversation());
    QStringList ecrans;
    SurOuvrirEcran = [&](const QString& c) { ecrans << c; };
    compact->LienAgrandir()->OnClick(nullptr);
    EXPECT_EQ(ecrans, QStringList{u"OUTILS.ASSISTANT"_qs});
    SurCreerPanneauAssistant = nullptr;
    EXPECT_TRUE(AssistantAutorise());
    Vendeur({});
    EXPECT_FALSE(AssistantAutorise());
}

} // namespace
