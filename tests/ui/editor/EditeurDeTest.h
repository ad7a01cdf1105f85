#pragma once
// A dossier for the editor's tests: the totals and payments seams, a VAT
// code, units, a customer and a supplier, two articles, the message boxes
// answered by the test, and editors opened as the main window opens them.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Financier.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

// The amount a decimal with a point writes.
inline Monnaie MontantDe(const char* t) { return Monnaie::DepuisDouble(QString::fromLatin1(t).toDouble()); }

// Amounts are grouped by a no-break space: plain blanks, to compare.
inline QString Plat(QString t) { return t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); }

inline void EcrireSql(const QString& sql, const QVariantList& params = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
}

class DossierEditeur : public BaseOuverte {
protected:
    TxEtatUi FEtat;
    QStringList FMessages; // every box shown, its labels joined by "|"
    QStringList FReponses; // the button each box gets, in order ("OK" when none left)
    // Asked first for every dialog; mrNone leaves it to the labels above.
    std::function<int(QDialog*)> FSurDialogue;
    QStringList FFermees;
    int32_t FClient = 0, FFournisseur = 0, FArticle = 0;

    QTemporaryDir FReglages; // the per-user settings of the test

    void Preparer(ModeBase mode)
    {
        TxConnexion::DefinirDossierProgramme(FReglages.path());
        OuvrirBase(mode);
        ForcerPixelsParPouce(96);
        TxReferences::Vider();
        // The editor's VAT codes and depots are the test's, none of the model's.
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA", "DEPOTS"});
        EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE)"));
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                 "MATCHING (CODE)"));
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('KG', 'Kilo', 3) "
                                 "MATCHING (CODE)"));
        EcrireSql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
        FClient = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
        FFournisseur = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
        EcrireSql(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {FFournisseur});
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("ART1");
        a.Libelle = QStringLiteral("Filtre à huile");
        a.GestionStock = false;
        FArticle = TxArticles::Enregistrer(a);
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
        TxPreferences::Ecrire(QStringLiteral("ACHATS.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
        SessionAvec(true, {});
        SurMontrerModal = [this](QDialog* d) {
            if (FSurDialogue)
                if (const int r = FSurDialogue(d); r != mrNone)
                    return r;
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            const QString voulu = FReponses.isEmpty() ? QStringLiteral("OK") : FReponses.takeFirst();
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == voulu)
                    return b->ModalResult();
            return mrCancel;
        };
        SurFermerVue = [this](QObject* v) { FFermees << v->objectName(); };
        InstallerEditeurDocuments();
    }
    void Finir()
    {
        FermerFenetreFiche();
        FSurDialogue = nullptr;
        SurMontrerModal = nullptr;
        SurFermerVue = nullptr;
        SurOuvrirFiche = nullptr;
        SurDonneesChangees = nullptr;
        SurSaisirPaiementAcompte = nullptr;
        SurConfirmerAnneeNumerotation = nullptr;
        TxPiecesVente::DefinirAppuisTotaux({});
        Session().Fermer();
        Session().DefinirDroits({});
        Session().DefinirOptions({});
        TxReferences::Vider();
        FermerBase();
        TxConnexion::DefinirDossierProgramme(QString());
    }
    void SessionAvec(bool admin, const TxDictionnaireDroits& droits, int id = 1, bool voitPrixAchat = true)
    {
        TxUtilisateur u;
        u.Id = id;
        u.Code = QStringLiteral("CAMILLE");
        u.Nom = QStringLiteral("Camille");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
        TxOptionsFines o;
        o.VoitPrixAchat = voitPrixAchat;
        o.RemiseMax = -1;
        Session().DefinirOptions(o);
    }
    // The result of the button the test named for this box (the next of
    // FReponses), else sinon.
    int ReponseNommee(QDialog* d, int sinon)
    {
        if (FReponses.isEmpty())
            return sinon;
        const QString voulu = FReponses.takeFirst();
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == voulu)
                return b->ModalResult();
        return sinon;
    }
    // A box whose labels hold the text.
    // Amounts are grouped by no-break spaces: compared as plain ones.
    bool Vu(const QString& texte) const
    {
        QString t = texte;
        t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
        for (QString m : FMessages)
            if (m.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ').contains(t))
                return true;
        return false;
    }

    static TxLigneVente Ligne(const char* ref, double qte, const char* pu, int ordre = 0)
    {
        TxLigneVente l;
        l.Reference = QLatin1String(ref);
        l.Libelle = QStringLiteral("Ligne ") + l.Reference;
        l.Quantite = qte;
        l.PrixUnitaireHt = Monnaie::DepuisDouble(QString::fromLatin1(pu).toDouble());
        l.CodeTva = QStringLiteral("N20");
        l.TauxTva = 20;
        l.Ordre = ordre;
        return l;
    }
    TxPieceVente PourClient(const char* type)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(FClient, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage Lenoir");
        return p;
    }
    qint64 Brouillon(TxPieceVente p) { return TxPiecesVente::EnregistrerBrouillon(p); }
    // The customer's numbered invoice of one line of 100; its id.
    qint64 FactureDeCent()
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(FClient, QStringLiteral("FACCLI"));
        p.Facturation.Nom = QStringLiteral("Garage");
        p.Lignes = {Ligne("A", 1, "100")};
        return TxPiecesVente::EnregistrerValide(p);
    }
    static QVector<qint64> IdsEcheances(qint64 piece)
    {
        QVector<qint64> r;
        for (const TxEcheance& e : TxEcheancier::DuDocument(piece))
            r << e.Id;
        return r;
    }
    // « HUILE », followed in stock at its weighted average cost (VAT N20,
    // 12 excluding VAT), quantite of it entered into the depot on that day.
    static int32_t HuileEnStock(int32_t depot, double quantite, DateHeure jour)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("HUILE");
        a.Libelle = QStringLiteral("Huile moteur");
        a.GestionStock = true;
        a.Valorisation = QStringLiteral("PAMP");
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = Monnaie::DepuisEntier(12);
        const int32_t id = TxArticles::Enregistrer(a);
        TxAppelMouvement m;
        m.IdArticle = id;
        m.IdDepot = depot;
        m.Sens = 1;
        m.TypeMvt = m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = jour;
        m.Quantite = quantite;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
        return id;
    }

    // An editor under a view key, in a window of its own, opened on a record key.
    TxVueFicheDevis* Ouvrir(const QString& cleVue, const QString& cleEnreg)
    {
        auto* f = new TxVueFicheDevis;
        f->SetCle(cleVue);
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 760);
        FFenetre->Montrer(f);
        f->Ouvrir(cleEnreg);
        return f;
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // A form in the window the program gives it, its keys previewed as there
    // (F2, Escape); gone with the test.
    template <class T> T* OuvrirEnFenetreFiche(T* fiche, const QString& cle, const QString& enreg)
    {
        fiche->SetCle(cle);
        FFenetreFiche = TxFenetreFiche::CreerPour(fiche, cle);
        FFenetreFiche->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FFenetreFiche.data()));
        FFenetreFiche->activateWindow();
        QApplication::setActiveWindow(FFenetreFiche.data());
        fiche->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return fiche;
    }
    void FermerFenetreFiche()
    {
        delete FFenetreFiche.data();
        QCoreApplication::processEvents();
    }
    QPointer<TxFenetreFiche> FFenetreFiche;
};

// On the embedded dossier and on the test server, when there is one.
class EditeurParMode : public ::testing::TestWithParam<ModeBase>, protected DossierEditeur {
protected:
    void SetUp() override
    {
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Preparer(GetParam());
    }
    void TearDown() override
    {
        FFenetre.reset();
        if (FBase)
            Finir();
    }
};

class EditeurEmbarque : public ::testing::Test, protected DossierEditeur {
protected:
    void SetUp() override { Preparer(ModeBase::Embarque); }
    void TearDown() override
    {
        FFenetre.reset();
        Finir();
    }
};

} // namespace zov::test
