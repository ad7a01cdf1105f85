/*
 * Shows the tree of edition types and their templates, lets the user choose one to open and runs
 * the file commands on the selected one. Choisir builds the window, fills it through Rafraichir
 * and hands back a copy of the chosen node. Rafraichir reads the disk into FNoeuds and the tables
 * of marks, Remplir makes the tree items from them under the search text, then Selectionner sets
 * the current item and MajCommandes the buttons. Each item carries its index in FNoeuds, so the
 * tree must be rebuilt whenever FNoeuds is replaced. A command checks Gestes, copies the selected
 * node, acts on its file and usually ends in Rafraichir with the key of the node to select.
 */
#include "ui/designer/Parametrages.h"
#include "core/Types.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Versions.h"
#include "platform/rtl/Exception.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Libelle.h"
#include "ui/designer/Versions.h"
#include "ui/designer/ReglesConcepteur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Destinations.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/language/Valeur.h"
#include "report/templates/Parametrages.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/CadreChamp.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace zov {

namespace {

// The two kinds Choisir may return: the entry for a new template and an existing template.
// Folders, types and deleted templates are not results.
bool EstChoix(const report::TxNoeudParametrage& n)
{
    return n.Sorte == report::TxSorteNoeudParametrage::snNouveau || n.Sorte == report::TxSorteNoeudParametrage::snParametrage;
}

} // namespace

// The warning band: the report windows' band of the error kind, its height
// for the text at its width, its close button.
class TxBandeListe : public QWidget {
public:
    explicit TxBandeListe(QWidget* parent) : QWidget(parent)
    {
        // Needed for the close button to light up on a plain hover: without tracking, Qt sends
        // moves only while a button is held.
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString& t)
    {
        FTexte = t;
        // The height depends on the text, so the layout must ask for it again, not just repaint.
        updateGeometry();
        update();
    }
    QString text() const { return FTexte; }
    QSize sizeHint() const override { return {width(), Hauteur(width())}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return Hauteur(w); }
    QRect Fermer() const { return RectFermerBandeau(rect(), FEchelle); }

    std::function<void()> OnFermer;
    // Pixels per design pixel, 1 at 96 dpi. The owner sets it before the band is shown, since
    // height, drawing and close button all use it.
    double FEchelle = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PeindreBandeau(p, rect(), FTexte, true, FSurvol, FEchelle, true);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const bool s = Fermer().contains(e->position().toPoint());
        // Repaints only when the pointer enters or leaves the close button, not at each move.
        if (s != FSurvol) {
            FSurvol = s;
            update();
        }
    }
    void leaveEvent(QEvent*) override
    {
        FSurvol = false;
        update();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && Fermer().contains(e->position().toPoint()) && OnFermer)
            OnFermer();
    }

private:
    // At least 40 design pixels, so 60 at a scale of 1.5, and more when the text wraps. The width
    // is raised to 1 because the layout may ask before the band has a size.
    int Hauteur(int w) const
    {
        return std::max(int(std::nearbyint(40 * FEchelle)), HauteurBandeau(std::max(w, 1), FTexte, FEchelle));
    }
    QString FTexte;
    bool FSurvol = false;
};

// Shortens each entry to the file name and its reason: "a/b/facture.modele : vide" becomes
// "facture.modele (vide)". An entry without the ".modele : " mark is kept whole. An empty list
// gives an empty text, on which Rafraichir hides the band.
QString TexteBandeIllisibles(const QStringList& illisibles)
{
    if (illisibles.isEmpty())
        return {};
    QStringList entrees;
    for (const QString& e : illisibles) {
        const qsizetype i = e.indexOf(QStringLiteral(".modele : "));
        if (i < 0) {
            entrees << e;
            continue;
        }
        // 7 is the length of ".modele", kept with the path; the 10 below also skips " : " to reach
        // the reason.
        const QString chemin = e.left(i + 7);
        entrees << chemin.mid(chemin.lastIndexOf(u'/') + 1) + QStringLiteral(" (") + e.mid(i + 10) + u')';
    }
    const QString debut = illisibles.size() == 1 ? Traduire("1 fichier illisible")
                                                 : Format(Traduire("%d fichiers illisibles"), {int(illisibles.size())});
    return debut + Traduire(", ignorés : ") + entrees.join(QStringLiteral(" ; "));
}

TFParametrages::TFParametrages(QWidget* proprietaire) : TxFenetreDialogue(proprietaire)
{
    setObjectName(QStringLiteral("parametrages"));
    setWindowTitle(Traduire("Liste des paramétrages"));
    HabillerFenetre(this, Hex(0xFFFFFF));
    const double k = PixelsParPouce(this) / 96.0;
    // Sizes are written for 96 dpi and scaled here: K(34) is 34 pixels at 96 dpi and 51 at 144.
    const auto K = [k](int v) { return int(std::nearbyint(v * k)); };
    resize(K(720), K(640));
    setMinimumSize(K(720), K(380));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto* haut = new QHBoxLayout;
    haut->setContentsMargins(K(12), K(12), K(12), K(8));
    FRecherche = new QLineEdit(this);
    FRecherche->setObjectName(QStringLiteral("edtRecherche"));
    FRecherche->setPlaceholderText(Traduire("Rechercher un paramétrage (Ctrl+F)"));
    FRecherche->setFixedHeight(K(34));
    haut->addWidget(FRecherche);
    const auto bouton = [&](const char* nom, const char* libelle, uint32_t glyphe, TxGenreBouton genre,
                            const char* astuce) {
        auto* b = new TZov_Bouton(this);
        b->setObjectName(QString::fromLatin1(nom));
        b->SetLibelle(Traduire(libelle));
        b->SetGlyphe(glyphe);
        b->SetGenre(genre);
        b->setToolTip(Traduire(astuce));
        // An empty label makes a square button with its glyph alone; otherwise the button grows
        // with its translated label, from a minimum of K(96).
        if (*libelle)
            b->setFixedSize(std::max(K(96), b->LargeurSouhaitee()), K(34));
        else
            b->setFixedSize(K(34), K(34));
        return b;
    };
    FMonter = bouton("btnMonter", "", GlypheFlecheHaut, TxGenreBouton::gbDiscret,
                     "Monter le paramétrage : il prend le numéro du précédent (Ctrl+Haut)");
    FDescendre = bouton("btnDescendre", "", GlypheFlecheBas, TxGenreBouton::gbDiscret,
                        "Descendre le paramétrage : il prend le numéro du suivant (Ctrl+Bas)");
    FMonter->OnClick = [this](QObject*) { Deplacer(-1); };
    FDescendre->OnClick = [this](QObject*) { Deplacer(1); };
    haut->addWidget(FMonter);
    haut->addWidget(FDescendre);
    colonne->addLayout(haut);
    // Framed once its row is in the window's layout: the frame takes the
    // field's place there.
    auto* cadre = new TxCadreChamp(this);
    cadre->Envelopper(FRecherche);
    cadre->SetGlyphe(GlypheLoupe);
    FArbreVue = new QTreeWidget(this);
    FArbreVue->setObjectName(QStringLiteral("tvParametrages"));
    FArbreVue->setHeaderHidden(true);
    FArbreVue->setFrameShape(QFrame::NoFrame);
    FArbreVue->setIndentation(K(19));
    FArbreVue->setContentsMargins(K(8), K(4), K(8), K(4));
    colonne->addWidget(FArbreVue, 1);
    FBande = new TxBandeListe(this);
    FBande->setObjectName(QStringLiteral("pnlBande"));
    FBande->FEchelle = k;
    FBande->OnFermer = [this] {
        // The closed text is remembered, not just the fact of closing: Rafraichir keeps the band
        // hidden as long as its text is the same and shows it again when it changes.
        FBandeFermee = FBande->text();
        FBande->hide();
    };
    FBande->hide();
    colonne->addWidget(FBande);
    auto* regle = new QWidget(this);
    regle->setFixedHeight(1);
    regle->setAutoFillBackground(true);
    QPalette pr = regle->palette();
    pr.setColor(QPalette::Window, QColor(0xE4, 0xE8, 0xED));
    regle->setPalette(pr);
    colonne->addWidget(regle);
    auto* fondPied = new QWidget(this);
    fondPied->setObjectName(QStringLiteral("pnlPied"));
    fondPied->setAutoFillBackground(true);
    QPalette pp = fondPied->palette();
    pp.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF8));
    fondPied->setPalette(pp);
    fondPied->setFixedHeight(K(58));
    auto* pied = new QHBoxLayout(fondPied);
    pied->setContentsMargins(K(12), K(12), K(12), K(12));
    FSupprimer = bouton("btnSupprimer", "Supprimer", GlypheSupprimer, TxGenreBouton::gbDanger,
                        "Supprimer le paramétrage (Suppr) : son contenu reste dans les versions");
    FSupprimer->OnClick = [this](QObject*) { Supprimer(); };
    FImporter = bouton("btnImporter", "Importer", GlypheImporter, TxGenreBouton::gbDiscret,
                       "Importer un paramétrage (fichier .modele) dans ce type (Ctrl+I)");
    FExporter = bouton("btnExporter", "Exporter", GlypheExporter, TxGenreBouton::gbDiscret,
                       "Exporter le paramétrage dans un fichier .modele (Ctrl+E)");
    FApercu = bouton("btnApercu", "Aperçu", GlypheVoir, TxGenreBouton::gbSecondaire, "Aperçu du paramétrage");
    FImporter->OnClick = [this](QObject*) { Importer(); };
    FExporter->OnClick = [this](QObject*) { Exporter(); };
    FApercu->OnClick = [this](QObject*) { Apercu(); };
    pied->addWidget(FImporter);
    pied->addWidget(FExporter);
    pied->addWidget(FSupprimer);
    pied->addStretch(1);
    pied->addWidget(FApercu);
    FFermer = new TZov_Bouton(this);
    FFermer->setObjectName(QStringLiteral("btnFermer"));
    FFermer->SetLibelle(Traduire("Fermer"));
    // Choisir takes a result other than mrOk as no choice.
    FFermer->SetModalResult(mrCancel);
    FFermer->setFixedSize(std::max(K(96), FFermer->LargeurSouhaitee()), K(34));
    FOuvrir = new TZov_Bouton(this);
    FOuvrir->setObjectName(QStringLiteral("btnOuvrir"));
    FOuvrir->SetLibelle(Traduire("Ouvrir"));
    FOuvrir->SetGlyphe(GlypheDossierOuvert);
    FOuvrir->SetGenre(TxGenreBouton::gbPrimaire);
    FOuvrir->setFixedSize(std::max(K(108), FOuvrir->LargeurSouhaitee()), K(34));
    FOuvrir->OnClick = [this](QObject*) { Ouvrir(); };
    pied->addWidget(FFermer);
    pied->addWidget(FOuvrir);
    colonne->addWidget(fondPied);
    // Rebuilds the tree under the new text from the nodes already in memory, without reading the
    // disk. No key is passed, so Selectionner falls back on the first template found, or on the
    // first top item when the search is empty.
    QObject::connect(FRecherche, &QLineEdit::textChanged, this, [this] {
        Remplir();
        Selectionner({}, {});
    });
    QObject::connect(FArbreVue, &QTreeWidget::currentItemChanged, this, [this] {
        // Clearing and filling the tree also change the current item, at a time when the items are
        // incomplete. Selectionner updates the buttons once the tree is ready.
        if (!FRemplissage)
            MajCommandes();
    });
    QObject::connect(FArbreVue, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        if (i == FArbreVue->currentItem())
            Ouvrir();
    });
    // The focused child gets a key before the window does, so the shortcuts must be caught on the
    // tree and on the search field.
    FArbreVue->installEventFilter(this);
    FRecherche->installEventFilter(this);
    FArbreVue->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FArbreVue, &QTreeWidget::customContextMenuRequested, this,
                     [this](const QPoint& p) { MenuNoeud(p); });
    // Only the user's own folding is remembered. Remplir opens nodes by itself, and a search opens
    // every branch; recording those would lose the state to return to when the search is cleared.
    QObject::connect(FArbreVue, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        if (!FRemplissage && Rogner(FRecherche->text()).isEmpty())
            FOuverts.insert(CleNoeud(FNoeuds[i->data(0, Qt::UserRole).toInt()]));
    });
    QObject::connect(FArbreVue, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        if (!FRemplissage && Rogner(FRecherche->text()).isEmpty())
            FOuverts.remove(CleNoeud(FNoeuds[i->data(0, Qt::UserRole).toInt()]));
    });
    SetTag(0);
}

// Stops at once if the right to modify the editions is refused. A std::exception from the
// preparation or from the designer ends in a message here instead of reaching the menu that
// called.
void xGererParametragesEditions()
{
    if (!ExigerDroit(QStringLiteral("ADMIN.EDITIONS"), dModifier))
        return;
    try {
        report::TxDemandeEdition d;
        report::TxContexteEdition c = ContexteSansModele(d);
        c.AutoriserParametrage = true;
        // The shipped templates are in the list before the dossier's first print.
        report::InstallerModelesUsineUneFois(c.DossierModeles);
        TFParametrages::Gerer(c);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::Le(Traduire("paramétrage des éditions"))));
    }
}

void TFParametrages::Gerer(const report::TxContexteEdition& contexte) { TFConcepteur::OuvrirSurLaListe(contexte); }

bool TFParametrages::Choisir(const report::TxContexteEdition& contexte, report::TxNoeudParametrage& noeud)
{
    // Without an owner the window takes the active one as parent and always runs with the reduced
    // set of commands.
    return Choisir(contexte, nullptr, true, noeud);
}

// Runs the list as a modal window and returns true only for a node that can be opened. On false,
// noeud is left as an empty node, even if the caller passed a filled one.
bool TFParametrages::Choisir(const report::TxContexteEdition& contexte, QWidget* proprietaire, bool gestesReduits,
                             report::TxNoeudParametrage& noeud)
{
    noeud = {};
    std::unique_ptr<TFParametrages> f(new TFParametrages(proprietaire ? proprietaire : QApplication::activeWindow()));
    f->FContexte = contexte;
    f->FGestesReduits = gestesReduits;
    // Types outside the context's list are shown too when the commands are reduced or the list is
    // opened from a designer window.
    f->FAvecInconnus = gestesReduits || dynamic_cast<TFConcepteur*>(proprietaire);
    QString cle;
    // A template's key is "P:" and its path, a type's "T:" and its name, both in lower case. The
    // context's file is preferred; its type serves when no file is given, and with neither the key
    // stays empty.
    if (!Rogner(contexte.FichierModele).isEmpty())
        cle = QStringLiteral("P:") + Rogner(contexte.FichierModele).toLower();
    else if (!Rogner(contexte.TypeEdition).isEmpty())
        cle = QStringLiteral("T:") + Rogner(contexte.TypeEdition).toLower();
    f->Rafraichir(cle);
    CentrerFenetre(f.get());
    f->FArbreVue->setFocus();
    const int r = MontrerModal(f.get());
    if (r != mrOk || f->FChoisi < 0 || !EstChoix(f->FNoeuds[f->FChoisi]))
        return false;
    // Copied out because the window, and FNoeuds with it, is destroyed on return.
    noeud = f->FNoeuds[f->FChoisi];
    return true;
}

// Points into FNoeuds, so it holds only until the next Rafraichir; commands that refresh or open a
// dialog copy the node first. Null when the tree has no current item.
const report::TxNoeudParametrage* TFParametrages::Selection() const
{
    QTreeWidgetItem* i = FArbreVue->currentItem();
    return i ? &FNoeuds[i->data(0, Qt::UserRole).toInt()] : nullptr;
}

// Reads the folder again and rebuilds the tree. The node to select is the one of the given key, or
// the one selected until now if the key is empty; if it is gone, the type of the former selection
// is taken. Folding survives because FOuverts holds keys, not indices.
void TFParametrages::Rafraichir(const QString& cle)
{
    const report::TxNoeudParametrage* s = Selection();
    // Both keys are made before FNoeuds is replaced below, since s points into it.
    const QString k = cle.isEmpty() && s ? CleNoeud(*s) : cle;
    const QString t = s ? QStringLiteral("T:") + s->TypeEdition.toLower() : QString();
    FIllisibles.clear();
    FNoeuds = NoeudsParametrages(FContexte.TypesEdition, FContexte.DossierModeles, &FIllisibles, FAvecInconnus);
    FChanges.clear();
    for (const report::TxModeleLivreChange& c : report::ModelesLivresChanges(FContexte.DossierModeles))
        FChanges.insert(c.Fichier.toLower(), c);
    FEmpreintes.clear();
    for (const report::TxNoeudParametrage& n : std::as_const(FNoeuds)) {
        if (n.Sorte != report::TxSorteNoeudParametrage::snParametrage)
            continue;
        // First is the short mark set on the line, second the explanation for the tooltip. Only an
        // entry with an explanation is stored.
        std::pair<QString, QString> marque;
        try {
            marque.second = report::TexteEmpreinte(report::EmpreinteModele(n.Fichier), n.Libelle);
            if (!marque.second.isEmpty()) {
                // The shipped copy is looked at only if there is nothing to say about the template
                // itself and the copy exists. One mark at most is thus kept for each template, its
                // own change before that of its copy.
                marque.first = Traduire("changé hors du programme");
            } else if (const QString copie = report::CheminOrigine(n.Fichier, FContexte.DossierModeles); report::Existe(copie)) {
                marque.second = report::TexteEmpreinte(report::EmpreinteModele(copie), n.Libelle);
                marque.first = Traduire("copie d'usine changée hors du programme");
            }
        } catch (const Exception& e) {
            // A failure marks this one template as unreadable and the loop goes on, so one bad
            // file does not empty the list.
            marque = {Traduire("illisible"), TexteException(e)};
        }
        if (!marque.second.isEmpty())
            FEmpreintes.insert(report::CheminAbsolu(n.Fichier).toLower(), marque);
    }
    // Folders start open the first time only; afterwards the user's folding decides.
    if (FPremier)
        for (const report::TxNoeudParametrage& n : FNoeuds)
            if (n.Sorte == report::TxSorteNoeudParametrage::snDossier)
                FOuverts.insert(CleNoeud(n));
    FPremier = false;
    int32_t i = IndiceNoeud(FNoeuds, k);
    if (i < 0)
        i = IndiceNoeud(FNoeuds, t);
    if (i >= 0) {
        // A selected folder or type is itself opened, so that its content shows at once, as when
        // the window opens on a type.
        if (FNoeuds[i].Sorte == report::TxSorteNoeudParametrage::snDossier || FNoeuds[i].Sorte == report::TxSorteNoeudParametrage::snType)
            FOuverts.insert(CleNoeud(FNoeuds[i]));
        // Opens the ancestors up to the root, whose Parent is negative, so the selected node is
        // not hidden in a closed branch.
        for (int32_t p = FNoeuds[i].Parent; p >= 0; p = FNoeuds[p].Parent)
            FOuverts.insert(CleNoeud(FNoeuds[p]));
    }
    // The order matters: Selectionner searches the tree items, which Remplir creates.
    Remplir();
    Selectionner(k, t);
    const QString bande = TexteBandeIllisibles(FIllisibles);
    // A changed text cancels the earlier closing. If the user closed the band for one file and a
    // second becomes unreadable, the band returns with both. Once the files are all readable the
    // text is empty, so the same error coming back later is shown again.
    if (bande != FBandeFermee)
        FBandeFermee.clear();
    FBande->setText(bande);
    FBande->setVisible(!bande.isEmpty() && FBandeFermee.isEmpty());
}

// Makes items only for the nodes the search text lets through. It works from FNoeuds, FEmpreintes
// and FChanges and reads no template, so it can run at each key typed in the search field.
void TFParametrages::Remplir()
{
    // Silences the handlers for current item, expanding and collapsing until the tree is complete.
    FRemplissage = true;
    FArbreVue->setUpdatesEnabled(false);
    FArbreVue->clear();
    const QVector<bool> visibles = FiltrerNoeuds(FNoeuds, Rogner(FRecherche->text()));
    // Has one place per node, null for a hidden one, so a child finds its parent's item by index.
    // A parent must therefore stand before its children in FNoeuds; a child whose parent has no
    // item yet would land at the top level.
    QVector<QTreeWidgetItem*> items(FNoeuds.size(), nullptr);
    QFileIconProvider icones;
    const QIcon dossier = icones.icon(QFileIconProvider::Folder), fichier = icones.icon(QFileIconProvider::File);
    for (int i = 0; i < FNoeuds.size(); ++i) {
        if (!visibles.value(i))
            continue;
        const report::TxNoeudParametrage& n = FNoeuds[i];
        QTreeWidgetItem* parent = n.Parent >= 0 ? items[n.Parent] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FArbreVue);
        item->setText(0, n.Libelle);
        // The link back to FNoeuds that Selection, Selectionner and the folding handlers rely on.
        item->setData(0, Qt::UserRole, i);
        if (n.Sorte == report::TxSorteNoeudParametrage::snParametrage) {
            const auto empreinte = FEmpreintes.constFind(report::CheminAbsolu(n.Fichier).toLower());
            const auto change = FChanges.constFind(report::CheminAbsolu(n.Fichier).toLower());
            if (empreinte != FEmpreintes.constEnd()) {
                // Changed outside the program: said before anything else.
                item->setText(0, n.Libelle + QStringLiteral("  ·  ") + empreinte->first);
                item->setToolTip(0, empreinte->second);
                item->setForeground(0, VersQColor(CouleurAlerte(DeQColor(FArbreVue->palette().color(QPalette::Base)))));
            } else if (change != FChanges.constEnd()) {
                // Which shipped templates changed since the text they followed, said on their line.
                item->setText(0, n.Libelle + QStringLiteral("  ·  ") + report::MarqueModeleLivreChange(*change));
                item->setToolTip(0, report::TexteModeleLivreChange(*change));
            }
        }
        switch (n.Sorte) {
        case report::TxSorteNoeudParametrage::snDossier:
        case report::TxSorteNoeudParametrage::snType:
        case report::TxSorteNoeudParametrage::snSupprimes:
            item->setIcon(0, dossier);
            break;
        case report::TxSorteNoeudParametrage::snParametrage:
        case report::TxSorteNoeudParametrage::snSupprime:
            item->setIcon(0, fichier);
            break;
        default:
            break;
        }
        if (n.Sorte == report::TxSorteNoeudParametrage::snNouveau) {
            QFont f = item->font(0);
            f.setItalic(true);
            item->setFont(0, f);
        }
        // Grey for the entries that are not templates in use: the new one, the folder of deleted
        // ones and its content.
        if (n.Sorte == report::TxSorteNoeudParametrage::snNouveau || n.Sorte == report::TxSorteNoeudParametrage::snSupprimes
            || n.Sorte == report::TxSorteNoeudParametrage::snSupprime)
            item->setForeground(0, QColor(0x6A, 0x76, 0x85));
        items[i] = item;
    }
    const bool recherche = !Rogner(FRecherche->text()).isEmpty();
    // Done in a second pass because a node's children exist only after the first. A search opens
    // every branch without touching FOuverts, so clearing it brings the former folding back.
    for (int i = 0; i < FNoeuds.size(); ++i)
        if (items[i] && items[i]->childCount() > 0)
            items[i]->setExpanded(recherche || FOuverts.contains(CleNoeud(FNoeuds[i])));
    FArbreVue->setUpdatesEnabled(true);
    // Reset only after the expanding above, which would otherwise be recorded as the user's.
    FRemplissage = false;
}

// Tries in turn the node of the key, the one of the type key, the first visible template if a
// search is on, and the first top item. The tree has no current item afterwards only if it is
// empty.
void TFParametrages::Selectionner(const QString& cle, const QString& cleType)
{
    const auto item = [this](int32_t indice) -> QTreeWidgetItem* {
        if (indice < 0)
            return nullptr;
        // Walks the items rather than the nodes: a node hidden by the search has no item, gives
        // null and lets the next fallback act.
        for (QTreeWidgetItemIterator it(FArbreVue); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == indice)
                return *it;
        return nullptr;
    };
    QTreeWidgetItem* choisi = item(IndiceNoeud(FNoeuds, cle));
    if (!choisi)
        choisi = item(IndiceNoeud(FNoeuds, cleType));
    if (!choisi && !Rogner(FRecherche->text()).isEmpty())
        for (QTreeWidgetItemIterator it(FArbreVue); *it && !choisi; ++it)
            if (FNoeuds[(*it)->data(0, Qt::UserRole).toInt()].Sorte == report::TxSorteNoeudParametrage::snParametrage)
                choisi = *it;
    if (!choisi && FArbreVue->topLevelItemCount() > 0)
        choisi = FArbreVue->topLevelItem(0);
    if (choisi) {
        FArbreVue->setCurrentItem(choisi);
        FArbreVue->scrollToItem(choisi);
    }
    // Called directly because setCurrentItem emits nothing if the item is already current, and an
    // empty tree must also disable the buttons.
    MajCommandes();
}

void TFParametrages::MajCommandes()
{
    const report::TxNoeudParametrage* s = Selection();
    // The difference of the two pointers is the node's index; it holds because Selection returns
    // an address inside FNoeuds.
    const uint16_t gestes = s ? GestesNoeud(FNoeuds, int32_t(s - FNoeuds.constData()), FGestesReduits) : 0;
    // The bit alone is not enough: the button also needs a node on which Ouvrir does something, a
    // template, the new entry or a deleted template.
    FOuvrir->setEnabled((gestes & report::gnOuvrir) && s && (EstChoix(*s) || s->Sorte == report::TxSorteNoeudParametrage::snSupprime));
    FSupprimer->setEnabled(gestes & report::gnSupprimer);
    FApercu->setEnabled(gestes & report::gnApercu);
    FImporter->setEnabled(gestes & report::gnImporter);
    FExporter->setEnabled(gestes & report::gnExporter);
    FMonter->setEnabled(gestes & report::gnMonter);
    FDescendre->setEnabled(gestes & report::gnDescendre);
}

// The commands allowed on the selected node, as bits, or 0 without a selection. Every command
// tests its bit again, because the keyboard shortcuts do not pass through the disabled buttons.
uint16_t TFParametrages::Gestes() const
{
    const report::TxNoeudParametrage* s = Selection();
    return s ? GestesNoeud(FNoeuds, int32_t(s - FNoeuds.constData()), FGestesReduits) : 0;
}

namespace {
QString CleFichier(const QString& fichier) { return QStringLiteral("P:") + fichier.toLower(); }
// "le paramétrage « Liste brève »", as a failure's box names it.
TxObjet ObjetParametrage(const report::TxNoeudParametrage& n) { return TxObjet::Le(Format(Traduire("paramétrage « %s »"), {n.Libelle})); }
} // namespace

void TFParametrages::Renommer()
{
    if (!(Gestes() & report::gnRenommer))
        return;
    // A copy, not a pointer: Rafraichir replaces FNoeuds, and the failure message still needs the
    // label.
    const report::TxNoeudParametrage n = *Selection();
    QString libelle = n.Libelle;
    if (!TFLibelle::Demander(Traduire("Renommer le paramétrage"), Traduire("Nouveau libellé du paramétrage :"), libelle, false)
        || libelle == n.Libelle)
        return;
    try {
        // The call returns the template's file, which becomes the key, so the renamed template
        // stays selected even if its path has changed.
        Rafraichir(CleFichier(report::RenommerParametrage(n.Fichier, FContexte.DossierModeles, libelle)));
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("Le changement de nom"), ObjetParametrage(n)));
        // Reads the disk again after a failure, so the tree shows the state the files are really
        // in.
        Rafraichir({});
    }
}

void TFParametrages::Dupliquer()
{
    if (!(Gestes() & report::gnDupliquer))
        return;
    const report::TxNoeudParametrage n = *Selection();
    // The proposed label only needs to be confirmed: "Liste brève" gives "Liste brève (copie)".
    QString libelle = n.Libelle + Traduire(" (copie)");
    if (!TFLibelle::Demander(Traduire("Dupliquer le paramétrage"), Traduire("Libellé de la copie :"), libelle, false))
        return;
    try {
        Rafraichir(CleFichier(report::DupliquerParametrage(n.Fichier, FContexte.DossierModeles, libelle)));
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("La copie"), ObjetParametrage(n)));
    }
}

// Asks for confirmation, deletes the file and selects a neighbour, so that several templates can
// be deleted in a row from the keyboard.
void TFParametrages::Supprimer()
{
    if (!(Gestes() & report::gnSupprimer))
        return;
    const int32_t i = int32_t(Selection() - FNoeuds.constData());
    const report::TxNoeudParametrage n = FNoeuds[i];
    const QString nom = n.Fichier.mid(n.Fichier.lastIndexOf(u'/') + 1);
    if (!DemanderConfirmation(Format(Traduire("Supprimer le paramétrage « %s » (%s) ?\r\n\r\nLe fichier %s est effacé ; son "
                                       "contenu reste dans les versions : « Paramétrages supprimés » de ce type "
                                       "permet de le recréer."),
                                     {n.Libelle, n.LibelleType, nom}),
                              Traduire("Supprimer un paramétrage"), true, sqAlerte, TxGenreBouton::gbDanger))
        return;
    // A neighbour counts only if it is a template under the same parent. With templates at indices
    // 4, 5 and 6, deleting 5 selects 6, and deleting 6 selects 5; deleting the only one selects
    // its type. The key is taken before the deletion, while the indices still hold.
    const auto voisin = [&](int32_t j) {
        return j >= 0 && j < FNoeuds.size() && FNoeuds[j].Sorte == report::TxSorteNoeudParametrage::snParametrage
               && FNoeuds[j].Parent == n.Parent;
    };
    const QString cle = voisin(i + 1)   ? CleNoeud(FNoeuds[i + 1])
                        : voisin(i - 1) ? CleNoeud(FNoeuds[i - 1])
                                        : QStringLiteral("T:") + n.TypeEdition.toLower();
    try {
        report::SupprimerParametrage(n.Fichier);
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("La suppression"), ObjetParametrage(n)));
    }
    // Runs after a failure too, and then selects the neighbour as well.
    Rafraichir(cle);
}

// A sens of -1 moves the template up and 1 moves it down; each direction has its own bit, so the
// first and last of a list can be refused one way only.
void TFParametrages::Deplacer(int32_t sens)
{
    if (!(Gestes() & (sens < 0 ? report::gnMonter : report::gnDescendre)))
        return;
    const report::TxNoeudParametrage n = *Selection();
    try {
        // As the template takes another number, the returned file is used to find it again in the
        // new tree.
        Rafraichir(CleFichier(report::DeplacerParametrage(n.Fichier, FContexte.DossierModeles, sens)));
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("Le déplacement"), ObjetParametrage(n)));
        Rafraichir({});
    }
}

// Previews the selected template with a copy of the context, so that FContexte keeps the file and
// type the window was opened with.
void TFParametrages::Apercu()
{
    // FOccupe stops a second preview or the versions window from being started while one is
    // running.
    if (FOccupe || !(Gestes() & report::gnApercu))
        return;
    const report::TxNoeudParametrage n = *Selection();
    FOccupe = true;
    report::TxContexteEdition c = FContexte;
    c.FichierModele = n.Fichier;
    c.TypeEdition = n.TypeEdition;
    c.LibelleTypeEdition = n.LibelleType;
    // Under a designer window the preview may not open the settings, even if the context allows it
    // elsewhere.
    c.AutoriserParametrage = FContexte.AutoriserParametrage && !dynamic_cast<TFConcepteur*>(parentWidget());
    try {
        // As the designer's own preview: a document template on the dossier's last document of its kind.
        if (const QString refus = PreparerApercuModele(c, n.TypeEdition); !refus.isEmpty()) {
            FOccupe = false;
            Alerter(TxPhrase::DuProgramme(refus));
            return;
        }
        ApercuParRappel(c);
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("L'aperçu"), ObjetParametrage(n)));
    }
    FOccupe = false;
    // The templates can have been changed from the preview only if it allowed their settings;
    // otherwise the tree is still good and is not read again.
    if (c.AutoriserParametrage)
        Rafraichir({});
}

// Serves an existing template and, through Ouvrir, a deleted one.
void TFParametrages::Versions()
{
    if (FOccupe || !(Gestes() & report::gnVersions))
        return;
    const report::TxNoeudParametrage n = *Selection();
    FOccupe = true;
    QString final;
    bool fait = false;
    try {
        fait = TFVersions::MontrerFichier(n.Fichier, FContexte.DossierModeles, final);
    } catch (const std::exception& e) {
        const TxObjet versions = TxObjet::Les(Format(Traduire("versions du paramétrage « %s »"), {n.Libelle}));
        MontrerException(e, windowTitle(), EchecDe(Traduire("La lecture"), versions));
    }
    FOccupe = false;
    // Selects the file the versions window gave back, if it exists. In the other cases the empty
    // key keeps the current selection; the tree is read again either way.
    Rafraichir(fait && QFileInfo::exists(final) ? QStringLiteral("P:") + report::CheminAbsolu(final).toLower() : QString());
}

void TFParametrages::Importer()
{
    if (!(Gestes() & report::gnImporter))
        return;
    const report::TxNoeudParametrage n = *Selection();
    const QString titre = Format(Traduire("Importer un paramétrage dans « %s »"), {n.LibelleType});
    // SurChoisirFichier, when set, takes the place of Qt's file dialog. Its second argument is
    // false here for a file to open and true in Exporter for one to save. An empty path means that
    // the user gave up.
    const QString f = TFConcepteur::SurChoisirFichier
                          ? TFConcepteur::SurChoisirFichier(this, false, FContexte.DossierModeles)
                          : QFileDialog::getOpenFileName(this, titre, FContexte.DossierModeles,
                                                         Traduire("Paramétrages (*.modele);;Tous les fichiers (*)"));
    if (f.isEmpty())
        return;
    try {
        const report::TxFicheModele fiche = report::FicheModele(f);
        // Asks only if the file names a type and it differs from the selected one, accents aside.
        // A file that names none is imported without a question.
        if (!fiche.TypeEdition.isEmpty() && !report::MemeTexteSansAccents(fiche.TypeEdition, n.TypeEdition)
            && !DemanderConfirmation(Format(Traduire("Ce fichier est un paramétrage du type %s.\r\n\r\nL'importer dans « %s » "
                                              "(%s) ?"),
                                            {fiche.TypeEdition, n.LibelleType, n.TypeEdition}),
                                     Traduire("Importer un paramétrage"), false, sqQuestion))
            return;
        // The template goes into the selected type, whatever type the file names, and becomes the
        // selection.
        Rafraichir(CleFichier(report::ImporterParametrage(f, FContexte.DossierModeles, n.TypeEdition)));
    } catch (const std::exception& e) {
        const TxObjet fichier = TxObjet::Le(Format(Traduire("fichier « %s »"), {QFileInfo(f).fileName()}));
        MontrerException(e, windowTitle(), EchecDe(Traduire("L'import"), fichier));
    }
}

void TFParametrages::Exporter()
{
    if (!(Gestes() & report::gnExporter))
        return;
    const report::TxNoeudParametrage n = *Selection();
    const QString f = TFConcepteur::SurChoisirFichier
                          ? TFConcepteur::SurChoisirFichier(this, true, NomExport(n.Libelle))
                          : QFileDialog::getSaveFileName(this, Traduire("Exporter le paramétrage"),
                                                         QDir(DossierDocuments()).filePath(NomExport(n.Libelle)),
                                                         Traduire("Paramétrages (*.modele);;Tous les fichiers (*)"));
    if (f.isEmpty())
        return;
    // the parametrage's own file, even through a link, is not written over
    if (report::CheminAbsolu(f).compare(report::CheminAbsolu(n.Fichier), Qt::CaseInsensitive) == 0
        || (QFileInfo::exists(f) && QFileInfo(f).canonicalFilePath() == QFileInfo(n.Fichier).canonicalFilePath())) {
        MontrerMessage(TraduirePhrase("Exporter : le fichier choisi est le paramétrage lui-même"), windowTitle(), sqErreur);
        return;
    }
    try {
        // The bytes are copied unchanged, so the exported file is identical to the template.
        // Nothing changes in the list, so no refresh follows.
        report::RemplacerOctets(f, report::LireOctets(n.Fichier));
    } catch (const std::exception& e) {
        MontrerException(e, windowTitle(), EchecDe(Traduire("L'export"), ObjetParametrage(n)));
    }
}

// The node under the pointer becomes the current one first, because the commands act on the
// selection. A right click on the empty area keeps the selection and offers its commands; if it
// allows none, no menu opens.
void TFParametrages::MenuNoeud(const QPoint& ou)
{
    if (QTreeWidgetItem* i = FArbreVue->itemAt(ou))
        FArbreVue->setCurrentItem(i);
    const uint16_t g = Gestes();
    if (!g)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmNoeud"));
    // Adds an entry enabled by its bit in g. The commands stay visible when refused, so the menu
    // keeps the same layout for all nodes.
    const auto article = [&](const char* nom, const char* libelle, uint16_t bit, std::function<void()> faire) {
        QAction* a = menu.addAction(Traduire(libelle));
        a->setObjectName(QString::fromLatin1(nom));
        a->setEnabled(g & bit);
        QObject::connect(a, &QAction::triggered, this, std::move(faire));
        return a;
    };
    menu.setDefaultAction(article("mniOuvrir", "&Ouvrir", report::gnOuvrir, [this] { Ouvrir(); }));
    article("mniApercu", "A&perçu", report::gnApercu, [this] { Apercu(); });
    article("mniVersions", "&Versions…", report::gnVersions, [this] { Versions(); });
    menu.addSeparator();
    article("mniRenommer", "&Renommer…", report::gnRenommer, [this] { Renommer(); });
    article("mniDupliquer", "&Dupliquer…", report::gnDupliquer, [this] { Dupliquer(); });
    article("mniSupprimer", "&Supprimer…", report::gnSupprimer, [this] { Supprimer(); });
    menu.addSeparator();
    article("mniMonter", "&Monter", report::gnMonter, [this] { Deplacer(-1); });
    article("mniDescendre", "D&escendre", report::gnDescendre, [this] { Deplacer(1); });
    menu.addSeparator();
    article("mniImporter", "&Importer…", report::gnImporter, [this] { Importer(); });
    article("mniExporter", "E&xporter…", report::gnExporter, [this] { Exporter(); });
    // The point is relative to the viewport, not to the tree, hence the mapping. exec returns when
    // the menu is closed, so the menu can live on the stack.
    menu.exec(FArbreVue->viewport()->mapToGlobal(ou));
}

// isHidden tells whether the band itself was hidden, so the text is given even while the window is
// not on screen yet; isVisible would say no then.
QString TFParametrages::TexteBande() const { return FBande->isHidden() ? QString() : FBande->text(); }

QRect TFParametrages::FermerBande() const
{
    // Moved from the band's coordinates to the window's. An empty rectangle means that the band is
    // hidden.
    return FBande->isHidden() ? QRect() : FBande->Fermer().translated(FBande->mapTo(this, QPoint(0, 0)));
}

// For a template or the new entry, keeps the index for Choisir and closes the window with mrOk. A
// deleted template opens its versions instead and the list stays open. Folders and types do
// nothing.
void TFParametrages::Ouvrir()
{
    const report::TxNoeudParametrage* s = Selection();
    if (s && s->Sorte == report::TxSorteNoeudParametrage::snSupprime && (Gestes() & report::gnOuvrir))
        return Versions();
    if (!s || !EstChoix(*s))
        return;
    FChoisi = int(s - FNoeuds.constData());
    done(mrOk);
}

// Handles the shortcuts before the focused widget sees them, as the tree and the search field
// would use some of these keys themselves.
bool TFParametrages::eventFilter(QObject* o, QEvent* e)
{
    // Leaves alone the events other than key presses, and the keys that belong to another window.
    if (e->type() != QEvent::KeyPress || !o->isWidgetType() || static_cast<QWidget*>(o)->window() != this)
        return TxFenetreDialogue::eventFilter(o, e);
    auto* t = static_cast<QKeyEvent*>(e);
    // Escape with a search text clears it instead of closing the window
    if (t->key() == Qt::Key_Escape && t->modifiers() == Qt::NoModifier && !FRecherche->text().isEmpty()) {
        FRecherche->clear();
        FArbreVue->setFocus();
        return true;
    }
    // Down or Entrée goes from the search field to the results. The key is consumed here, so
    // Entrée does not also open the selected template: that takes a second press, once the tree
    // has the focus.
    if (o == FRecherche && t->modifiers() == Qt::NoModifier
        && (t->key() == Qt::Key_Down || t->key() == Qt::Key_Return || t->key() == Qt::Key_Enter)) {
        FArbreVue->setFocus();
        return true;
    }
    if (o != FArbreVue)
        return TxFenetreDialogue::eventFilter(o, e);
    // The modifiers must match exactly: Ctrl+D duplicates, Ctrl+Shift+D does not.
    const bool ctrl = t->modifiers() == Qt::ControlModifier, aucun = t->modifiers() == Qt::NoModifier;
    std::function<void()> faire;
    if (aucun && t->key() == Qt::Key_F2)
        faire = [this] { Renommer(); };
    else if (ctrl && t->key() == Qt::Key_D)
        faire = [this] { Dupliquer(); };
    else if (aucun && t->key() == Qt::Key_Delete)
        faire = [this] { Supprimer(); };
    else if (ctrl && t->key() == Qt::Key_Up)
        faire = [this] { Deplacer(-1); };
    else if (ctrl && t->key() == Qt::Key_Down)
        faire = [this] { Deplacer(1); };
    else if (ctrl && t->key() == Qt::Key_I)
        faire = [this] { Importer(); };
    else if (ctrl && t->key() == Qt::Key_E)
        faire = [this] { Exporter(); };
    // An empty function means that no shortcut matched, and the key follows its normal path. A
    // matched one is consumed even if the command then refuses because its bit is not set.
    if (!faire)
        return TxFenetreDialogue::eventFilter(o, e);
    faire();
    return true;
}

// Receives the keys that the focused child has not used, so Ctrl+F works from the buttons as well.
void TFParametrages::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F && e->modifiers() == Qt::ControlModifier) {
        FRecherche->setFocus();
        FRecherche->selectAll();
        return;
    }
    // The same rule as in the filter, for when the focus is on a widget that has none, such as a
    // button.
    if (e->key() == Qt::Key_Escape && !FRecherche->text().isEmpty()) {
        FRecherche->clear();
        return;
    }
    // Entrée opens only while the tree has the focus, so that it does not open a template from
    // another widget.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && FArbreVue->hasFocus()) {
        Ouvrir();
        return;
    }
    TxFenetreDialogue::keyPressEvent(e);
}

} // namespace zov
