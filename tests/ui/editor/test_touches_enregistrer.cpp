// No key throws away what was typed, in the windows the program gives its
// forms: a new invoice with a customer and lines closed by an Escape meant
// for a cell editor, then Enter on the question, is kept (as a draft); F2,
// the window's save key, ends the cell being typed as Tab does, and asks
// before it validates a stock document or numbers an invoice.
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/payments/Remises.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "ui/forms/Choix.h"
#include "ui/foundation/Nombre.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for typing into real windows and answering the questions they raise. The answers go
// through FSurDialogue: each question answered by Enter adds its text to FMessages and the button
// that had the focus to FDefautsVus, so the two lists run in step and their size is the number of
// questions.
class TouchesEnregistrer : public EditeurEmbarque {
protected:
    QStringList FDefautsVus; // the button Enter chose in each question
    // Serves once: the hook clears it when it finds that button. It stays set while the dialogs
    // that come carry no button of that label.
    bool FSansGarder = false; // the next closing question answered « Ne pas enregistrer »

    // Each question is answered by Enter, as a hurried person does.
    void RepondreParEntree()
    {
        // The value returned is the modal result handed back for the dialog, so each path must
        // yield one.
        FSurDialogue = [this](QDialog* d) {
            if (FSansGarder)
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == QLatin1String("Ne pas enregistrer")) {
                        // Answered without being shown, so this question leaves no trace in
                        // FMessages or FDefautsVus.
                        FSansGarder = false;
                        return b->ModalResult();
                    }
            // Shown and made active first, so that the dialog settles its own focus; without that
            // there would be no default button to read.
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            QApplication::setActiveWindow(d);
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            // Read before the key is sent, since Enter may close the dialog. When the focus is not
            // on a button an empty label is recorded, which no expectation on a default accepts.
            auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
            FDefautsVus << (b ? b->Libelle() : QString());
            // The key goes to the dialog and not to the button, so it is the dialog's own handling
            // of Enter that is tried.
            QTest::keyClick(d, Qt::Key_Return);
            const int r = d->result();
            d->hide();
            return r;
        };
    }
    // The same, but a dialog of that name goes to its own hook.
    void RepondreParEntreeSauf(const QString& nom, const std::function<int(QDialog*)>& propre)
    {
        RepondreParEntree();
        // A copy of the Enter hook, taken before the member is replaced. Reading FSurDialogue from
        // inside the new hook would call that same hook again without end.
        const auto entree = FSurDialogue;
        FSurDialogue = [nom, propre, entree](QDialog* d) { return d->objectName() == nom ? propre(d) : entree(d); };
    }
    // Leaves the cell in edition on purpose: what ends it is the caller's next move or key. The
    // ASSERT only leaves this helper, not the test that called it.
    static void TaperCellule(TZov_Feuille* f, int ligne, int colonne, const QString& texte)
    {
        f->AllerA(ligne, colonne, false);
        ASSERT_TRUE(f->EnEdition());
        // The keys go to whatever has the focus, which is the cell's editor once the sheet is in
        // edition.
        QTest::keyClicks(QApplication::focusWidget(), texte);
    }
};

TEST_F(TouchesEnregistrer, UneFactureNeuveFermeeParEchapPuisEntreeNEstPasPerdue)
{
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    ASSERT_TRUE(f->PrendreClient(FClient));
    // Each move to another cell ends the one before. After the loop the price of the second line
    // is still being typed, and that editor is what the first Escape meets.
    for (int i = 0; i < 2; ++i) {
        TaperCellule(f->FeLignes, i, clLib, QStringLiteral("Vidange"));
        TaperCellule(f->FeLignes, i, clPu, QStringLiteral("60"));
    }
    // The Escape meant for the cell editor, then one more: the window closes.
    RepondreParEntree();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(f->FeLignes->EnEdition());
    // Closing the editor can leave no widget with the focus, hence the form as a fallback.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The hook was in place before both keys, so exactly one question also proves that the first
    // Escape asked nothing.
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString() << " ouverte " << (FFenetreFiche && FFenetreFiche->isVisible());
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("L'enregistrer en brouillon avant de fermer ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Enregistrer"));
    // Counts lines and not invoices, through the join: a draft saved without its lines gives 0 and
    // fails as well.
    const int lignes = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE WHERE "
                       "P.TYPE_PIECE = 'FACCLI' AND P.ID_TIERS = ? AND P.ETAT = 'BROUILLON'"),
        {FClient}, -1);
    // Accepts either way of not losing the work, a saved draft or a window still open. The next
    // expectation is stricter and wants the draft, so the two messages tell a lost invoice from
    // one merely left open.
    EXPECT_TRUE(lignes == 2 || (FFenetreFiche && FFenetreFiche->isVisible())) << "ni enregistrée ni ouverte : perdue";
    EXPECT_EQ(lignes, 2) << "gardée en brouillon, jamais numérotée en fermant";
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IS NOT NULL AND "
                                                        "TYPE_PIECE = 'FACCLI'"),
                                         {}, -1),
              0);
}

// Typed into and emptied again: nothing to keep, Enter does not save it.
TEST_F(TouchesEnregistrer, UneFactureNeuveViderNeSEnregistrePasParEntree)
{
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    // Touched, then back to the empty value it started with, so a form that only remembers having
    // been touched would offer to save.
    f->ChObjet->SetTexte(QStringLiteral("Vidange"));
    f->ChObjet->SetTexte(QString());
    RepondreParEntree();
    // Asks the form directly, with no window to close. Comparing the whole list of defaults checks
    // at once that there was one question and which button Enter took.
    EXPECT_TRUE(f->PeutFermer());
    EXPECT_EQ(FDefautsVus, QStringList{QStringLiteral("Ne pas enregistrer")});
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"), {}, -1), 0);
}

TEST_F(TouchesEnregistrer, F2DansUneEntreeDeStockDemandeAvantDeValider)
{
    // An article whose stock is managed, so that validating the document has a movement to write,
    // which the end of the test counts.
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("HUILE");
    a.Libelle = QStringLiteral("Huile moteur");
    a.GestionStock = true;
    TxArticles::Enregistrer(a);
    // The key names a document type where a record's number would stand: the form opens on a new
    // stock entry.
    auto* f = OuvrirEnFenetreFiche(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"));
    QString m;
    ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
    // The article was written straight into its cell, but the quantity is typed by hand, so that
    // F2 arrives while an editor is open.
    f->TabLignes()->AllerA(0, f->ColonneDe(QStringLiteral("QTE")), false);
    ASSERT_TRUE(f->TabLignes()->EnEdition());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    RepondreParEntree();
    // Sent to the cell's editor, as the keyboard would do, and not to the form: the key has to
    // find its way up from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Valider le document de stock ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Non"));
    // Enter took « Non », so no movement may exist yet.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'ENTSTK'"), {}, -1), 0);
    ASSERT_TRUE(FFenetreFiche && FFenetreFiche->isVisible());
    // The cell was ended as Tab ends it: the 5 is the line's.
    EXPECT_EQ(f->Piece().Lignes.value(0).Quantite, 5);
    // The line holds the 5 in memory only; the document itself is still unsaved.
    EXPECT_FALSE(f->Piece().Existant);

    // The same key answered Oui validates what was typed.
    FSurDialogue = nullptr;
    // With the hook removed, the questions are answered from this list of button labels.
    FReponses = {QStringLiteral("Oui")};
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F2);
    QCoreApplication::processEvents();
    // A sum and not a count: 5 shows that the quantity survived the refusal and was moved once,
    // where a double validation would give 10.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT SUM(QUANTITE) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'ENTSTK'"),
                                         {}, -1),
              5)
        << FMessages.join(u'\n').toStdString();
}

TEST_F(TouchesEnregistrer, F2DansUneFactureTermineLaCelluleEtLaGardeEnBrouillon)
{
    // Saved beforehand with a price of 12, so that a price of 6,5 read back can only come from the
    // cell typed below.
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("ART1", 1, "12", 1)};
    const qint64 id = Brouillon(p);
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    TaperCellule(f->FeLignes, 0, clPu, QStringLiteral("6,5"));
    RepondreParEntree();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Le numéroter maintenant, ou le garder en brouillon ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Garder en brouillon"));
    // Read again from the database, since the form could show the new price without having saved
    // it.
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    EXPECT_TRUE(lu.EstBrouillon());
    EXPECT_TRUE(lu.Numero.isEmpty());
    // Typed with a comma as 6,5 and compared as 6.5. Had F2 saved before ending the cell, the
    // stored price would still be 12.
    EXPECT_EQ(lu.Lignes.value(0).PrixUnitaireHt, MontantDe("6.5"));
}

// No window that takes typing drops it on its way out: each closed by
// Escape, by its « Fermer » or « Annuler », by its window's close button,
// then the question answered by Enter. Either the window is still there
// with what was typed, or what was typed is kept by a save that takes
// nothing back (a draft, a record); nothing is validated, numbered for good,
// paid or deposited by it.
TEST_F(TouchesEnregistrer, AucuneFenetreRempliePerdCeQuiEstTapeEnFermant)
{
    enum class TxFermeture { Echap, Bouton, Croix };
    const struct {
        TxFermeture F;
        const char* Nom;
    } fermetures[] = {{TxFermeture::Echap, "Échap"}, {TxFermeture::Bouton, "« Fermer »"}, {TxFermeture::Croix, "la croix de la fenêtre"}};
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("HUILE");
    a.Libelle = QStringLiteral("Huile moteur");
    a.GestionStock = true;
    const int32_t huile = TxArticles::Enregistrer(a);
    // A kit made of one HUILE, which the manufacturing order below needs for its line.
    TxArticle n = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
    n.Code = QStringLiteral("KIT");
    n.Libelle = QStringLiteral("Kit de vidange");
    n.GestionStock = true;
    const int32_t kit = TxArticles::Enregistrer(n);
    EcrireSql(QStringLiteral("UPDATE ARTICLES SET FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {kit});
    EcrireSql(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 1)"),
              {kit, huile});
    // Answers the choice of an article with the kit, whatever is asked, so that adding a line to
    // the order waits for nobody.
    SurChoisirArticle = [kit](int32_t& id, const QString&, const QString&, const QString&) {
        id = kit;
        return true;
    };
    // Written so that it can be repeated: a bank with this code is updated, not inserted twice.
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO BANQUES (CODE, LIBELLE, PAR_DEFAUT) VALUES ('BQ', 'Banque', TRUE) MATCHING (CODE)"));
    InstallerEcransPaiements();
    TxReferences::Vider();
    // A cheque waiting to go to the bank.
    EcrireSql(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                             "REFERENCE) VALUES ('RC-000099', 'ENCAISSEMENT', ?, CURRENT_DATE, 100, '20', '0001')"),
              {FClient});
    const auto compte = [](const char* sql) { return Connexion().ScalaireEntier(QString::fromUtf8(sql), {}, -1); };
    // What nothing of these closings may write.
    const auto irreversible = [compte] {
        // Adds up the documents, movements, numbered invoices, payments and deposits, and has to
        // stay at 0. Drafts have no number and do not count. The cheque inserted above is left out
        // by its '20', and IS DISTINCT FROM still counts a payment whose means is null, which a
        // plain <> would miss.
        return compte("SELECT COUNT(*) FROM PIECES_STOCK") + compte("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")
            + compte("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IS NOT NULL")
            + compte("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE MOYEN_NORME IS DISTINCT FROM '20'")
            + compte("SELECT COUNT(*) FROM REMISES_BANQUE");
    };
    // A form in its window: filled, then closed; true when what was typed
    // is still on screen or kept.
    const auto fiche = [&](TxVueFiche* f, const QString& cle, const QString& enreg, const std::function<void(TxVueFiche*)>& remplir,
                           const std::function<bool()>& garde, TxFermeture fermeture) {
        OuvrirEnFenetreFiche(f, cle, enreg);
        remplir(f);
        // Closing may destroy the form. From here on whether it still exists is read through this
        // pointer, which becomes null by itself, while f is used only to start the closing.
        QPointer<TxVueFiche> vue = f;
        switch (fermeture) {
        // Three presses at most, stopping as soon as a question was asked or the window is gone: a
        // further Escape would open a second question on a window that was rightly kept.
        case TxFermeture::Echap:
            // A grid keeps the first Escape (its cell): pressed again, as a person does.
            for (int i = 0; i < 3 && FMessages.isEmpty() && vue && FFenetreFiche && FFenetreFiche->isVisible(); ++i) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : FFenetreFiche.data(), Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            break;
        case TxFermeture::Bouton: f->BtnFermer()->Cliquer(); break;
        case TxFermeture::Croix: FFenetreFiche->close(); break;
        }
        QCoreApplication::processEvents();
        const bool ouverte = vue && FFenetreFiche && FFenetreFiche->isVisible();
        // The second test runs only once the window is gone, and then has to find the work in the
        // database.
        return ouverte || garde();
    };
    // A dialog shown by the program: filled, then closed; what the hook
    // saw of it is in vu (still shown with what was typed).
    const auto fermer = [](QDialog* d, TxFermeture fermeture, const QString& bouton) {
        switch (fermeture) {
        case TxFermeture::Echap: QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape); break;
        case TxFermeture::Bouton:
            // Clicks the first button with that label. If none has it nothing is closed and no
            // question comes, which the check on FMessages in the final loop reports.
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == bouton) {
                    b->Cliquer();
                    break;
                }
            break;
        case TxFermeture::Croix: d->close(); break;
        }
        QCoreApplication::processEvents();
    };
    // Each entry opens one window, fills it, closes it in the given way and returns true when what
    // was typed is still there. The functions hold the locals of this test by reference and so
    // must not outlive it.
    const struct {
        const char* Nom;
        std::function<bool(TxFermeture)> Essayer;
    } fenetres[] = {
        {"document de stock neuf",
         [&](TxFermeture fe) {
             // The test for kept work is a constant false: for this document only a window still
             // open passes, because Enter on its question must not validate it.
             return fiche(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"),
                          [](TxVueFiche* v) {
                              auto* f = static_cast<TxVueFichePieceStock*>(v);
                              QString m;
                              EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m));
                              EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("5"), m));
                          },
                          [] { return false; }, fe);
         }},
        {"ordre de fabrication neuf",
         [&](TxFermeture fe) {
             return fiche(new TxVueFicheFabrication, QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QStringLiteral("ORDFAB"),
                          [](TxVueFiche* v) { static_cast<TxVueFicheFabrication*>(v)->AjouterNomenclature(); }, [] { return false; }, fe);
         }},
        {"facture neuve",
         [&](TxFermeture fe) {
             // The invoice is prepared beforehand and handed over as a waiting document, so there
             // is nothing left to fill after opening. Exactly one draft is expected, which holds
             // only because each round ends by emptying PIECES_VENTE.
             TxPieceVente p = PourClient("FACCLI");
             p.Lignes = {Ligne("ART1", 2, "30", 1)};
             return fiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p), [](TxVueFiche*) {},
                          [compte] { return compte("SELECT COUNT(*) FROM PIECES_VENTE WHERE ETAT = 'BROUILLON'") == 1; }, fe);
         }},
        {"saisie d'un règlement neuf",
         [&](TxFermeture fe) {
             // The dialog comes to its hook twice: the first time 45 is typed and it is closed,
             // the second time it must be back with the 45 still in it.
             int vues = 0;
             bool garde = false;
             RepondreParEntreeSauf(QStringLiteral("DialogueReglement"), [&, fe](QDialog* d) {
                 auto* montant = d->findChild<TZov_Nombre*>(QStringLiteral("NbMontant"));
                 d->show();
                 QApplication::setActiveWindow(d);
                 if (++vues == 1) {
                     montant->SetValeur(45);
                     fermer(d, fe, QStringLiteral("Fermer"));
                 } else {
                     // Given back with what was typed; then left for good.
                     garde = montant->Valeur() == 45;
                     // Without this the Enter hook would take the default again and the dialog
                     // could come back for ever. This last question is not recorded.
                     FSansGarder = true;
                     fermer(d, TxFermeture::Bouton, QStringLiteral("Fermer"));
                 }
                 const int r = d->result();
                 d->hide();
                 // A dialog closed by Escape or its cross reports 0, as does one that was never
                 // finished; the caller is given a cancel instead.
                 return r == 0 ? int(mrCancel) : r;
             });
             SaisirReglement(FClient, 0, {});
             // One visit means that the first closing lost the amount, more than two that the
             // dialog could not be left.
             return garde && vues == 2;
         }},
        {"remise de chèques",
         [&](TxFermeture fe) {
             TxDialogueRemise* d = nullptr;
             // f owns the window, while d only points to the form inside it and is valid as long
             // as f is.
             std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRemise(TxRemises::ChequesARemettre(), d));
             f->show();
             QApplication::setActiveWindow(f.get());
             d->FNote->SetTexte(QStringLiteral("Agence du port"));
             RepondreParEntree();
             fermer(f.get(), fe, QStringLiteral("Annuler"));
             // Read while the hook is still in place and f alive; both the window and its text
             // must have stayed.
             const bool garde = f->isVisible() && d->FNote->Texte() == QStringLiteral("Agence du port");
             FSurDialogue = nullptr;
             return garde;
         }},
        {"facture reçue sur papier",
         [&](TxFermeture fe) {
             TxDialogueSaisie* d = nullptr;
             std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFactureRecue(TxFacturesRecues::Nouvelle(FFournisseur), d));
             f->show();
             QApplication::setActiveWindow(f.get());
             auto* reference = f->findChild<TZov_Champ*>(QStringLiteral("Reference"));
             EXPECT_TRUE(reference);
             // Without the field there is nothing to type into, so the round fails here and does
             // not go on through a null pointer.
             if (!reference)
                 return false;
             reference->SetTexte(QStringLiteral("F-2026-118"));
             RepondreParEntree();
             fermer(f.get(), fe, QStringLiteral("Annuler"));
             const bool garde = f->isVisible() && reference->Texte() == QStringLiteral("F-2026-118");
             FSurDialogue = nullptr;
             return garde;
         }},
    };
    // Six windows by three ways of closing, eighteen rounds in the same database, so each must
    // leave it as it found it.
    for (const auto& w : fenetres)
        for (const auto& fe : fermetures) {
            SCOPED_TRACE(std::string(w.Nom) + " × " + fe.Nom);
            FMessages.clear();
            FDefautsVus.clear();
            // The payment entry, the only name starting with "saisie", installs its own hook.
            if (std::string(w.Nom).rfind("saisie", 0) != 0)
                RepondreParEntree();
            EXPECT_TRUE(w.Essayer(fe.F)) << "ce qui est tapé est perdu : " << FMessages.join(u'\n').toStdString();
            EXPECT_FALSE(FMessages.isEmpty()) << "fermée sans question";
            // Checked after each round, so that the trace names the window and the closing that
            // wrote something.
            EXPECT_EQ(irreversible(), 0) << FMessages.join(u'\n').toStdString();
            FSurDialogue = nullptr;
            FReponses.clear();
            FermerFenetreFiche();
            // Removes the draft this round may have kept; the next one counts drafts from zero.
            EcrireSql(QStringLiteral("DELETE FROM PIECES_VENTE"));
        }
}

} // namespace
