/*
 * Runs two modal windows over a list: one manages its saved layouts, the other edits the SQL
 * condition added to its source. Each entry point at the end builds a driver on the stack, shows
 * the driver's window and reports whether the caller's list changed. In the first window the tree
 * carries codes that are positions in an array of entries, so an action turns the chosen code into
 * an entry, works through TxDispositions, and rebuilds tree and array together when the store may
 * have changed. In the second, a text reaches the source only after the source has accepted it in
 * a trial, and any edit cancels that acceptance.
 */
#include "ui/lists/Vues.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Dispositions.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zov {

namespace {

// Position and size are design units, scaled one by one with the pixel density of the parent, so
// the parent must exist before its children are placed.
QRect Place(QWidget* parent, int x, int y, int l, int h)
{
    const int ppp = PixelsParPouce(parent);
    return QRect(Echelle(x, ppp), Echelle(y, ppp), Echelle(l, ppp), Echelle(h, ppp));
}

// To be called again after a text change: the height is fitted to the text the label holds at that
// moment.
void AjusterHauteur(TZov_Etiquette* e)
{
    e->SetMultiligne(true);
    e->AjusterHauteur();
}

// ===== Saved views =================================================================================

class TxPiloteVues {
public:
    TxPiloteVues(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille, TxDispositionListe* disposition);
    // Deleting the window also deletes the tree, labels and buttons, which are its children. The
    // callbacks capture the driver, and this order keeps it alive as long as they exist.
    ~TxPiloteVues() { delete FForm; }
    TxFenetreDialogue* Fenetre() const { return FForm; }
    bool Change() const { return FChange; }

private:
    void Remplir();
    // Position in FEntrees of the chosen view, or -1 when nothing or a group heading is chosen.
    // Callers test for -1 before indexing.
    int Selection() const;
    void MajSelection();
    void Appliquer();
    void Renommer();
    void Supprimer();
    void Publier();
    void Imposer();
    // Does not check the range: i must come from Selection() or from a loop over FEntrees.
    bool EstCommune(int i) const { return FEntrees[i].Portee == pdMaison; }

    TxFenetreDialogue* FForm = nullptr;
    TxArbreThemes* FArbre = nullptr;
    QString FCleListe;
    // Source and grid may be null and are tested before use. The layout is dereferenced without a
    // test, so xGererVues refuses a null one. None of the three is deleted here.
    TxSourceListe* FSource;
    TxGrilleListe* FGrille;
    TxDispositionListe* FDisposition;
    // The tree codes are indexes into this array, so it may only be replaced together with the
    // tree, as Remplir does.
    QVector<TxEntreeDisposition> FEntrees;
    // Set by Appliquer alone. Renaming, deleting, publishing or imposing changes the store but not
    // the list on screen, and so does not count.
    bool FChange = false;
    TZov_Etiquette* FEtiDetail = nullptr;
    TZov_Bouton *FBtPublier = nullptr, *FBtImposer = nullptr, *FBtRenommer = nullptr, *FBtSupprimer = nullptr;
};

TxPiloteVues::TxPiloteVues(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille,
                           TxDispositionListe* disposition)
    : FCleListe(cleListe), FSource(source), FGrille(grille), FDisposition(disposition)
{
    FForm = CreerFenetreDialogue(Traduire(QStringLiteral("Vues enregistrées")), 460, 380);
    QWidget* f = FForm;
    AjouterEtiquette(f,
                     Traduire(QStringLiteral("« Publier » rend une de vos vues commune à tous. Une vue personnelle de "
                                             "même nom masque la vue commune.")),
                     16, 12, 428, TxRoleTexte::rtFaible);
    FArbre = new TxArbreThemes(f);
    FArbre->setObjectName(QStringLiteral("Vues"));
    FArbre->setGeometry(Place(f, 16, 52, 300, 200));
    FArbre->OnSelection = [this](QObject*) { MajSelection(); };
    FArbre->OnDblClick = [this](QObject*) { Appliquer(); };
    FEtiDetail = AjouterEtiquette(f, QStringLiteral(" "), 16, 258, 300, TxRoleTexte::rtFaible);
    FEtiDetail->setObjectName(QStringLiteral("Detail"));
    // One button plus a gap of 8. With a button height of 28 the step is 36, and the column of
    // buttons falls at 52, 88, 124, 160 and 196.
    const int pas = Mesures().HauteurBouton + 8;
    const auto bouton = [f](const char* nom, const QString& libelle, int y, TxGenreBouton genre) {
        TZov_Bouton* b = AjouterBouton(f, libelle, 330, y, 114, genre);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    bouton("Appliquer", Traduire(QStringLiteral("Appliquer")), 52, TxGenreBouton::gbPrimaire)->OnClick =
        [this](QObject*) { Appliquer(); };
    FBtRenommer = bouton("Renommer", Traduire(QStringLiteral("Renommer")), 52 + pas, TxGenreBouton::gbSecondaire);
    FBtRenommer->OnClick = [this](QObject*) { Renommer(); };
    FBtSupprimer = bouton("Supprimer", Traduire(QStringLiteral("Supprimer")), 52 + 2 * pas, TxGenreBouton::gbDanger);
    FBtSupprimer->OnClick = [this](QObject*) { Supprimer(); };
    FBtPublier = bouton("Publier", Traduire(QStringLiteral("Publier")), 52 + 3 * pas, TxGenreBouton::gbSecondaire);
    FBtPublier->setToolTip(Traduire(QStringLiteral("Rendre cette vue disponible pour tous")));
    FBtPublier->OnClick = [this](QObject*) { Publier(); };
    FBtImposer = bouton("Imposer", Traduire(QStringLiteral("Imposer à tous")), 52 + 4 * pas, TxGenreBouton::gbSecondaire);
    FBtImposer->setToolTip(Traduire(QStringLiteral("Cette vue remplace celle de tous ceux qui n'ont pas le droit")));
    FBtImposer->OnClick = [this](QObject*) { Imposer(); };
    // Hidden until MajSelection finds a common view chosen by a user with the right to modify it.
    FBtImposer->hide();
    // Placed from its bottom edge, which stays at 360 whatever the button height: a height of 28
    // gives y = 332.
    TZov_Bouton* fermer =
        bouton("Fermer", Traduire(QStringLiteral("Fermer")), 360 - Mesures().HauteurBouton, TxGenreBouton::gbSecondaire);
    fermer->SetModalResult(mrCancel);
    // Must come after all the buttons and the detail label are created, because it ends in
    // MajSelection, which uses them without a null test.
    Remplir();
    // Written after Remplir, whose call to MajSelection has just blanked the detail label.
    if (FEntrees.isEmpty()) {
        FEtiDetail->SetTexte(Traduire(QStringLiteral(
            "Aucune vue enregistrée pour cet écran. Utilisez « Enregistrer la disposition » pour en créer une.")));
        AjusterHauteur(FEtiDetail);
    }
}

// Lists the views again and sorts them into two groups, personal first. The code keeps the
// position in FEntrees, not in the tree: for A personal, B common and C personal, the tree shows
// E0 and E2 under the first heading and E1 under the second.
void TxPiloteVues::Remplir()
{
    // The choice is remembered by code, hence by position and not by name. If entry 1 of three is
    // deleted, "E1" then designates the former entry 2.
    const QString avant = FArbre->CodeChoisi();
    FEntrees = TxDispositions::Lister(FCleListe);
    QVector<TxEntreeArbre> mes, communes;
    for (int i = 0; i < FEntrees.size(); ++i) {
        TxEntreeArbre e;
        e.Code = QStringLiteral("E") + QString::number(i);
        e.Libelle = FEntrees[i].Nom;
        if (EstCommune(i)) {
            if (FEntrees[i].Imposee)
                e.Libelle += QStringLiteral("  · ") + Traduire(QStringLiteral("imposée à tous"));
            communes << e;
        } else {
            mes << e;
        }
    }
    // A heading is added only when its group has views. The heading codes must not begin with a
    // capital E, since Selection tells views from headings by that letter.
    QVector<TxEntreeArbre> tout;
    if (!mes.isEmpty())
        tout << TxEntreeArbre{true, QStringLiteral("MES"), Traduire(QStringLiteral("Mes vues")), GlyphePersonne} << mes;
    if (!communes.isEmpty())
        tout << TxEntreeArbre{true, QStringLiteral("COMMUNES"), Traduire(QStringLiteral("Vues communes à tous")), GlypheAdministration}
             << communes;
    FArbre->Definir(tout);
    if (!avant.isEmpty())
        FArbre->Choisir(avant);
    // Covers the first opening, when there is no earlier choice, and a remembered code that no
    // longer leads to a row.
    if (FArbre->Index() < 0)
        FArbre->SetIndex(FArbre->PremierTheme());
    // Called directly so that the buttons and the detail match the new entries even when the
    // chosen code is the same as before.
    MajSelection();
}

// Decodes the code written by Remplir: "E12" gives 12 if FEntrees holds at least 13 entries. An
// empty code, a heading, a non-numeric rest or a position out of range gives -1.
int TxPiloteVues::Selection() const
{
    const QString code = FArbre->CodeChoisi();
    if (!code.startsWith(u'E'))
        return -1;
    bool ok = false;
    const int i = code.mid(1).toInt(&ok);
    return ok && i >= 0 && i < FEntrees.size() ? i : -1;
}

// Sets the buttons from the scope of the chosen view and the user's rights, then sums up its
// content. The actions still test the selection themselves, because a double-click in the tree
// reaches Appliquer even on a heading.
void TxPiloteVues::MajSelection()
{
    // Blanked first, so that neither a heading nor a view that fails to load keeps the summary of
    // the previous one.
    FEtiDetail->SetTexte(QString());
    const int i = Selection();
    if (i < 0) {
        FBtRenommer->setEnabled(false);
        FBtSupprimer->setEnabled(false);
        FBtPublier->setEnabled(false);
        FBtImposer->hide();
        AjusterHauteur(FEtiDetail);
        return;
    }
    const bool commune = EstCommune(i);
    // A personal view needs no right here. A common one needs the modify right to be renamed or
    // imposed and the delete right to be removed; publishing needs a personal view and the create
    // right.
    FBtRenommer->setEnabled(!commune || TxDispositions::DroitCommunes(dModifier));
    FBtSupprimer->setEnabled(!commune || TxDispositions::DroitCommunes(dSupprimer));
    FBtPublier->setEnabled(!commune && TxDispositions::DroitCommunes(dCreer));
    FBtImposer->setVisible(commune && TxDispositions::DroitCommunes(dModifier));
    FBtImposer->SetLibelle(FEntrees[i].Imposee ? Traduire(QStringLiteral("Ne plus imposer"))
                                               : Traduire(QStringLiteral("Imposer à tous")));
    // Loaded into a local layout: moving through the tree must not alter the caller's layout,
    // which only Appliquer fills.
    TxDispositionListe d;
    if (TxDispositions::ChargerNommee(FCleListe, FEntrees[i].Nom, d)) {
        QString t = Format(TraduirePluriel(QStringLiteral("%d tri"), QStringLiteral("%d tris"), d.NbTris()), {d.NbTris()});
        t += QStringLiteral(" · ")
             + (d.Requete.isEmpty() ? Traduire(QStringLiteral("aucune condition"))
                                    : Traduire(QStringLiteral("condition de sélection")));
        // The rule count is left out when zero, while sorts and condition are always mentioned.
        // Two sorts, a condition and three rules read "2 tris · condition de sélection · 3 règles
        // de couleur".
        const int n = int(d.Regles().size());
        if (n > 0)
            t += QStringLiteral(" · ")
                 + Format(TraduirePluriel(QStringLiteral("%d règle de couleur"), QStringLiteral("%d règles de couleur"), n),
                          {n});
        FEtiDetail->SetTexte(t);
    }
    AjusterHauteur(FEtiDetail);
}

// Loads the view into the caller's layout, carries it to the source and the grid where they exist,
// then closes the window. On a failed load the window stays open and FChange is not set.
void TxPiloteVues::Appliquer()
{
    const int i = Selection();
    if (i < 0)
        return;
    if (!TxDispositions::ChargerNommee(FCleListe, FEntrees[i].Nom, *FDisposition)) {
        Alerter(TraduirePhrase(QStringLiteral("Cette vue est illisible : elle a peut-être été enregistrée par une version plus récente.")));
        return;
    }
    if (FSource)
        FDisposition->Appliquer(*FSource, true);
    if (FGrille) {
        FGrille->AppliquerOptions(FDisposition->Options);
        // The grid is given a pointer to the rules inside the caller's layout, not inside a local
        // one that would die with this method.
        FGrille->SetRegles(&FDisposition->Regles());
    }
    FChange = true;
    FForm->done(mrOk);
}

void TxPiloteVues::Renommer()
{
    const int i = Selection();
    if (i < 0)
        return;
    // A copy, so that the name and scope remain those seen at the click, whatever becomes of
    // FEntrees while the input box is open.
    const TxEntreeDisposition e = FEntrees[i];
    QString nom = e.Nom;
    if (!SaisirTexte(Traduire(QStringLiteral("Renommer la vue")), Traduire(QStringLiteral("Nouveau nom :")), nom))
        return;
    nom = Rogner(nom);
    // The test for an unchanged name is essential: saving and then deleting under one name would
    // remove the view just saved.
    if (nom.isEmpty() || nom == e.Nom)
        return;
    TxDispositionListe d;
    if (!TxDispositions::ChargerNommee(FCleListe, e.Nom, d))
        return;
    // Renaming is a save under the new name followed by a deletion of the old one. In this order a
    // failed save leaves the old view in place, and a failed deletion leaves both names rather
    // than none.
    try {
        TxDispositions::EnregistrerNommee(FCleListe, nom, d, e.Portee == pdMaison);
        TxDispositions::Supprimer(FCleListe, e.Nom, e.Portee == pdMaison);
    } catch (const std::exception& ex) {
        MontrerException(ex, {}, EchecDe(Traduire(QStringLiteral("Le changement de nom")),
                                         TxObjet::La(Format(Traduire(QStringLiteral("vue « %s »")), {e.Nom}))));
    }
    // Also reached after an error, so the tree shows what the store really holds, including a
    // rename that stopped halfway.
    Remplir();
}

void TxPiloteVues::Supprimer()
{
    const int i = Selection();
    if (i < 0)
        return;
    const TxEntreeDisposition e = FEntrees[i];
    if (!Confirmer(Format(Traduire(QStringLiteral("Supprimer la vue « %s » ?")), {e.Nom}), {}, TxGenreBouton::gbDanger))
        return;
    try {
        // The scope goes with the name, because a personal and a common view may bear the same
        // one.
        TxDispositions::Supprimer(FCleListe, e.Nom, e.Portee == pdMaison);
    } catch (const std::exception& ex) {
        MontrerException(ex, {}, EchecDe(Traduire(QStringLiteral("La suppression")),
                                         TxObjet::La(Format(Traduire(QStringLiteral("vue « %s »")), {e.Nom}))));
    }
    Remplir();
}

// Copies a personal view to the common scope under the same name. The personal one is not removed,
// so the name then appears in both groups.
void TxPiloteVues::Publier()
{
    const int i = Selection();
    if (i < 0 || EstCommune(i))
        return;
    const TxEntreeDisposition e = FEntrees[i];
    if (!Confirmer(Format(Traduire(QStringLiteral("Publier « %s » pour tous les utilisateurs ?")) + QStringLiteral("\r\n")
                              + Traduire(QStringLiteral("Votre version personnelle est conservée : elle continuera de "
                                                        "masquer la vue commune pour vous.")),
                          {e.Nom}),
                   {}, TxGenreBouton::gbPrimaire))
        return;
    // The right may have been taken away since the dialog opened.
    if (!TxDispositions::DroitCommunes(dCreer)) {
        AfficherErreur(TxPhrase::DuProgramme(Traduire(QStringLiteral("Publication impossible :")) + u' '
                       + Traduire(QStringLiteral("vous n'avez pas le droit de créer des dispositions communes."))));
        return;
    }
    TxDispositionListe d;
    if (!TxDispositions::ChargerNommee(FCleListe, e.Nom, d))
        return;
    try {
        // The last argument selects the common scope, the value Renommer passes for a pdMaison
        // entry.
        TxDispositions::EnregistrerNommee(FCleListe, e.Nom, d, true);
    } catch (const std::exception& ex) {
        MontrerException(ex, {}, EchecDe(Traduire(QStringLiteral("La publication")),
                                         TxObjet::La(Format(Traduire(QStringLiteral("vue « %s »")), {e.Nom}))));
        return;
    }
    Remplir();
}

// Toggles the imposed state of a common view. Only imposing asks for confirmation, as it restricts
// other users; lifting is done at once.
void TxPiloteVues::Imposer()
{
    const int i = Selection();
    if (i < 0 || !EstCommune(i))
        return;
    const TxEntreeDisposition e = FEntrees[i];
    if (!e.Imposee
        && !Confirmer(Format(Traduire(QStringLiteral("Imposer « %s » à tous ceux qui n'ont pas le droit sur les "
                                                     "dispositions communes ? Ils ne pourront plus changer les colonnes "
                                                     "de cet écran.")),
                             {e.Nom}),
                      {}, TxGenreBouton::gbPrimaire))
        return;
    try {
        // The right is read again after the confirmation, since the button reflects the moment of
        // selection. Throwing inside the try sends a refusal through the same error display as a
        // failure of the store.
        if (!TxDispositions::DroitCommunes(dModifier))
            throw EZovDroitRefuse(Traduire(QStringLiteral("Vous n'avez pas le droit de modifier les dispositions communes.")));
        TxDispositions::Imposer(FCleListe, e.Nom, !e.Imposee);
    } catch (const std::exception& ex) {
        // Chosen from the copied entry, which still holds the state before the attempt, so the
        // message names the operation that failed.
        const QString operation = e.Imposee ? QStringLiteral("La levée de l'imposition") : QStringLiteral("L'imposition");
        const TxObjet vue = TxObjet::La(Format(Traduire(QStringLiteral("vue « %s »")), {e.Nom}));
        MontrerException(ex, {}, EchecDe(Traduire(operation), vue));
        return;
    }
    Remplir();
}

// ===== Condition =================================================================================

class TxMemoCondition : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // When unset, Ctrl+Space is left to the editor.
    std::function<void()> OnInserer;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The modifiers must be exactly Ctrl: Ctrl+Shift+Space goes to the editor. Returning here
        // keeps the base class from handling the key as well.
        if (e->key() == Qt::Key_Space && e->modifiers() == Qt::ControlModifier && OnInserer) {
            OnInserer();
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

class TxPiloteRequete {
public:
    explicit TxPiloteRequete(TxSourceListe* source);
    ~TxPiloteRequete() { delete FForm; }
    TxFenetreDialogue* Fenetre() const { return FForm; }

private:
    void Verifier();
    // Shows a verdict in the read-only box, in the given text colour.
    void Etat(const QString& texte, TColor couleur);
    void Inserer();
    void Appliquer();

    TxFenetreDialogue* FForm = nullptr;
    TxMemoCondition* FMemo = nullptr;
    QPlainTextEdit* FEtat = nullptr;
    TZov_Liste* FChamps = nullptr;
    // Not owned, and never null: the constructor reads it at once, and xEditerRequete refuses a
    // null source beforehand.
    TxSourceListe* FSource;
    // True only while the memo holds exactly the text the source last accepted. The textChanged
    // handler resets it at each edit.
    bool FValide = false;
};

TxPiloteRequete::TxPiloteRequete(TxSourceListe* source) : FSource(source)
{
    FForm = CreerFenetreDialogue(Traduire(QStringLiteral("Condition de sélection")), 640, 430);
    QWidget* f = FForm;
    AjouterEtiquette(f,
                     Traduire(QStringLiteral("Condition appliquée en plus des filtres de colonne. Double-cliquez un champ "
                                             "à droite, ou Ctrl+Espace, pour l'insérer.")),
                     16, 12, 608, TxRoleTexte::rtFaible);
    FMemo = new TxMemoCondition(f);
    FMemo->setObjectName(QStringLiteral("Condition"));
    FMemo->setGeometry(Place(f, 16, 56, 392, 86));
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Filled before textChanged is connected, so the initial text does not raise the handler; its
    // verdict comes from the Verifier call at the end of the constructor.
    FMemo->setPlainText(FSource->Requete());
    FMemo->OnInserer = [this] { Inserer(); };
    FEtat = new QPlainTextEdit(f);
    FEtat->setObjectName(QStringLiteral("Etat"));
    FEtat->setGeometry(Place(f, 16, 150, 392, 74));
    FEtat->setReadOnly(true);
    FEtat->setFrameShape(QFrame::NoFrame);
    FEtat->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FEtat->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FEtat->setFocusPolicy(Qt::NoFocus);
    const QStringList aide = {Traduire(QStringLiteral("Texte : entre apostrophes — VILLE = 'LYON'")),
                              Traduire(QStringLiteral("Nombre : point décimal, sans espace — REMISE > 12.5")),
                              Traduire(QStringLiteral("Date : CREE_LE > CURRENT_DATE - 30")),
                              Traduire(QStringLiteral("Vide : VILLE IS NULL — Non vide : VILLE IS NOT NULL")),
                              Traduire(QStringLiteral("Combiner : AND, OR, NOT, parenthèses"))};
    TZov_Etiquette* e = AjouterEtiquette(f, aide.join(QStringLiteral("\r\n")), 16, 234, 392, TxRoleTexte::rtFaible);
    AjusterHauteur(e);
    AjouterEtiquette(f, Traduire(QStringLiteral("Champs disponibles")), 420, 38, 204, TxRoleTexte::rtSurtitre);
    FChamps = new TZov_Liste(f);
    FChamps->setObjectName(QStringLiteral("Champs"));
    FChamps->setGeometry(Place(f, 420, 56, 204, 300));
    // The item text is the bare column name, because Inserer uses it to find the column again in
    // the source.
    for (const auto& c : FSource->Colonnes())
        FChamps->addItem(c->Nom);
    QObject::connect(FChamps, &QListWidget::itemDoubleClicked, FChamps, [this](QListWidgetItem*) { Inserer(); });
    QObject::connect(FMemo, &QPlainTextEdit::textChanged, FMemo, [this] {
        FValide = false;
        Etat(Traduire(QStringLiteral("Condition non vérifiée.")), Couleurs().TexteFaible);
    });
    TZov_Bouton* b = AjouterBouton(f, Traduire(QStringLiteral("Vérifier")), 16, 378, 110, TxGenreBouton::gbSecondaire);
    b->setObjectName(QStringLiteral("Verifier"));
    b->OnClick = [this](QObject*) { Verifier(); };
    b = AjouterBouton(f, Traduire(QStringLiteral("Effacer")), 134, 378, 110, TxGenreBouton::gbSecondaire);
    b->setObjectName(QStringLiteral("Effacer"));
    b->OnClick = [this](QObject*) {
        // Clearing a non-empty memo fires textChanged, which marks the condition unverified; the
        // Verifier call then replaces that state with the verdict on the empty text.
        FMemo->clear();
        Verifier();
    };
    b = AjouterBouton(f, Traduire(QStringLiteral("Annuler")), 390, 378, 110, TxGenreBouton::gbSecondaire);
    b->setObjectName(QStringLiteral("Annuler"));
    b->SetModalResult(mrCancel);
    b = AjouterBouton(f, Traduire(QStringLiteral("Appliquer")), 510, 378, 114, TxGenreBouton::gbPrimaire);
    b->setObjectName(QStringLiteral("Appliquer"));
    b->OnClick = [this](QObject*) { Appliquer(); };
    // Needs the memo and the state box in place. A stored condition that the source no longer
    // accepts is thus reported at opening.
    Verifier();
    FForm->OnMontre = [this] { FMemo->setFocus(); };
}

void TxPiloteRequete::Etat(const QString& texte, TColor couleur)
{
    FEtat->setPlainText(texte);
    QPalette p = FEtat->palette();
    // The base takes the window background colour, so the box reads as plain text rather than an
    // input field.
    p.setColor(QPalette::Base, VersQColor(Couleurs().Fond));
    p.setColor(QPalette::Text, VersQColor(couleur));
    FEtat->setPalette(p);
    // Back to the start, so that a message longer than the box shows its first lines.
    QTextCursor c = FEtat->textCursor();
    c.movePosition(QTextCursor::Start);
    FEtat->setTextCursor(c);
    FEtat->ensureCursorVisible();
}

// Has the source try the memo text: a refusal shows the message it returned, an acceptance shows
// the number of rows kept. Nothing is stored in the source by this method.
void TxPiloteRequete::Verifier()
{
    int n = 0;
    QString message;
    if (!FSource->EssayerRequete(FMemo->toPlainText(), n, message)) {
        FValide = false;
        Etat(message, Couleurs().Danger);
        return;
    }
    FValide = true;
    // A blank text goes through the trial like any other; only the wording differs, as there is no
    // condition to call accepted.
    if (Rogner(FMemo->toPlainText()).isEmpty())
        Etat(Traduire(QStringLiteral("Aucune condition : toutes les lignes.")), Couleurs().TexteFaible);
    else
        Etat(Format(TraduirePluriel(QStringLiteral("Condition acceptée : %s ligne retenue."),
                                    QStringLiteral("Condition acceptée : %s lignes retenues."), n),
                    {FormaterDecimales(double(n), 0)}),
             Couleurs().Succes);
}

void TxPiloteRequete::Inserer()
{
    if (FChamps->count() == 0)
        return;
    // Ctrl+Space may come before any field was chosen; the first one is then taken, so
    // currentItem() below is not null.
    if (FChamps->currentRow() < 0)
        FChamps->setCurrentRow(0);
    const TxColonneListe* c = FSource->Colonne(FChamps->currentItem()->text());
    if (!c)
        return;
    // Goes in at the cursor and replaces any selected text. The change fires textChanged, so the
    // condition has to be verified again.
    FMemo->textCursor().insertText(ExempleCondition(*c));
    // After a double-click the focus is in the field list; it returns to the memo so typing can go
    // on.
    if (FMemo->focusPolicy() != Qt::NoFocus)
        FMemo->setFocus();
}

void TxPiloteRequete::Appliquer()
{
    // A text already accepted is not tried twice. Otherwise the trial runs now, and a refusal
    // leaves the window open with its message shown.
    if (!FValide)
        Verifier();
    if (!FValide)
        return;
    // Stored trimmed, so a text made only of spaces becomes an empty condition.
    FSource->DefinirRequete(Rogner(FMemo->toPlainText()));
    FForm->done(mrOk);
}

} // namespace

// Builds a sample condition to be edited, with a literal suited to the column type: a tcTexte
// column VILLE gives "VILLE = 'LYON'". A type without a case gives the bare column name, with no
// trailing space.
QString ExempleCondition(const TxColonneListe& colonne)
{
    QString exemple;
    switch (colonne.TypeColonne) {
    case tcTexte: exemple = QStringLiteral("= 'LYON'"); break;
    case tcEntier: exemple = QStringLiteral("> 10"); break;
    case tcDecimal: exemple = QStringLiteral("> 12.5"); break;
    case tcMontant: exemple = QStringLiteral(">= 1000"); break;
    case tcDate: exemple = QStringLiteral("> CURRENT_DATE - 30"); break;
    case tcDateHeure: exemple = QStringLiteral("> CURRENT_TIMESTAMP - 7"); break;
    case tcBooleen: exemple = QStringLiteral("IS TRUE"); break;
    default: break;
    }
    return exemple.isEmpty() ? colonne.Nom : colonne.Nom + u' ' + exemple;
}

bool xGererVues(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille, TxDispositionListe* disposition)
{
    if (!disposition)
        return false;
    TxPiloteVues pilote(cleListe, source, grille, disposition);
    MontrerModal(pilote.Fenetre());
    // The window's result is not used: Change() is true only once a view was loaded into the
    // layout.
    return pilote.Change();
}

bool xEditerRequete(TxSourceListe* source)
{
    if (!source)
        return false;
    // Kept for the comparison at the end: validating a text that leaves the stored condition the
    // same returns false, like cancelling.
    const QString avant = source->Requete();
    TxPiloteRequete pilote(source);
    if (MontrerModal(pilote.Fenetre()) != mrOk)
        return false;
    return source->Requete() != avant;
}

} // namespace zov
