/*
 * Runs the list screens: a toolbar, a grid and an SQL source joined in one view, with the file
 * dialogs, print requests and exports they share. Construire makes the parts in a fixed order;
 * Activer then loads the layout and the filters waiting for the screen before Rafraichir reads the
 * rows. Toolbar clicks and the entries of the row menu and of « Plus » meet in ClicBouton, where
 * the screen's own ExecuterAction goes before the common actions. The view owns the source and the
 * grid only points to it, so the grid must let go of it first. FDispositionSale decides whether
 * SauverDisposition writes the layout.
 */
#include "ui/lists/Fichier.h"
#include "core/DroitsEnVigueur.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/RechercheEnregistrement.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/lists/Dispositions.h"
#include "report/preview/Editions.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Regles.h"
#include "ui/lists/Vues.h"

#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <climits>

namespace zov {

namespace {

// Filters handed by OuvrirFiltree, taken by the screen's next activation.
QHash<QString, QVector<TxPaireFiltre>>& FiltresEnAttente()
{
    // One table for all the screens, made at the first call. Its keys are screen keys in upper
    // case, as OuvrirFiltree writes them and PrendreFiltres looks them up; a case rule changed on
    // one side only would lose the filters.
    static QHash<QString, QVector<TxPaireFiltre>> f;
    return f;
}

// No decimals, for the counts shown in messages; a double holds whole numbers exactly up to 2^53,
// far above a row count.
QString Milliers(qint64 n) { return FormaterDecimales(double(n), 0); }

// Hourglass for the time of one action, put back even on error.
class TxSablier {
public:
    // Qt stacks override cursors, so an hourglass inside another gives back the outer one; each
    // constructor needs its one destructor.
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace {

// "Label (*.xml *.XML)" gives "xml": the suffix a typed name without one takes.
QString SuffixeDuFiltre(const QString& filtre)
{
    // Takes the first pattern alone: "Classeur (*.xlsx *.xls)" gives xlsx. In "Tous (*.*)" the
    // star after the dot is neither letter nor digit, so nothing matches and the suffix is empty.
    static const QRegularExpression motif(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = motif.match(filtre);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// Turns label|patterns pairs into the form Qt's dialogs read: "Excel|*.xlsx;*.xls|Tous (*.*)|*.*"
// becomes "Excel (*.xlsx *.xls);;Tous (*.*)". A text without a bar passes unchanged.
QString FiltresQt(const QString& filtres)
{
    if (!filtres.contains(u'|'))
        return filtres;
    const QStringList p = filtres.split(u'|');
    QStringList r;
    for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
        const QString libelle = Rogner(p[i]);
        const QString motifs = Rogner(p[i + 1]).replace(u';', u' ');
        // A label that already holds a parenthesis is taken as complete, and its patterns are not
        // added a second time.
        r << (libelle.contains(u'(') ? libelle : libelle + QStringLiteral(" (") + motifs + u')');
    }
    // An odd number of pieces leaves the last without a partner: it is kept as a whole filter
    // unless blank.
    if (p.size() % 2 == 1 && !Rogner(p.last()).isEmpty())
        r << Rogner(p.last());
    return r.join(QStringLiteral(";;"));
}

// The dialog sets fichier and indexFiltre only when it is accepted; cancelled, it gives false and
// leaves both untouched. indexFiltre counts from 0 in the order of filtres. The hook
// SurDemanderFichierExport, when set, answers in place of the dialog.
bool DemanderFichierExport(QWidget* parent, const QString& titre, const QString& filtres, const QString& nomPropose,
                           QString& fichier, int& indexFiltre)
{
    if (SurDemanderFichierExport)
        return SurDemanderFichierExport(parent, titre, filtres, nomPropose, fichier, indexFiltre);
    const QString qt = FiltresQt(filtres);
    QFileDialog d(parent, titre, DossierDocuments(), qt);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // Replacing an existing file is asked.
    d.setOption(QFileDialog::DontConfirmOverwrite, false);
    d.selectFile(nomPropose);
    const QStringList liste = qt.split(QStringLiteral(";;"));
    if (!liste.isEmpty()) {
        d.selectNameFilter(liste.first());
        // The first filter's suffix is set by hand for a person who never changes the filter. The
        // connection below follows later choices, so « liste » typed under a CSV filter takes the
        // csv suffix.
        d.setDefaultSuffix(SuffixeDuFiltre(liste.first()));
    }
    QObject::connect(&d, &QFileDialog::filterSelected, &d,
                     [&d](const QString& f) { d.setDefaultSuffix(SuffixeDuFiltre(f)); });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    fichier = d.selectedFiles().first();
    indexFiltre = int(liste.indexOf(d.selectedNameFilter()));
    return true;
}

bool DemanderFichierOuvrir(QWidget* parent, const QString& titre, const QString& filtres, QString& fichier)
{
    if (SurDemanderFichierOuvrir)
        return SurDemanderFichierOuvrir(parent, titre, filtres, fichier);
    const QString qt = FiltresQt(filtres);
    QFileDialog d(parent, titre, DossierDocuments(), qt);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    const QString f = d.selectedFiles().first();
    // Looked at on disk before the caller's fichier is touched: a folder, or a file gone since the
    // choice, counts as no answer.
    if (!QFileInfo(f).isFile())
        return false;
    fichier = f;
    return true;
}

bool DemanderDossier(QWidget* parent, const QString& titre, const QString& depart, QString& dossier)
{
    if (SurDemanderDossier)
        return SurDemanderDossier(parent, titre, depart, dossier);
    // Starts from depart only if it is an existing folder; an empty path, a missing one or a file
    // falls back to the documents folder.
    const QString debut = !depart.isEmpty() && QFileInfo(depart).isDir() ? depart : DossierDocuments();
    QFileDialog d(parent, titre, debut);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    const QString f = d.selectedFiles().first();
    if (!QFileInfo(f).isDir())
        return false;
    dossier = f;
    return true;
}

// Builds nothing: toolbar, source and grid come with Construire, which is why Placer, Activer and
// Rafraichir test FGrille before they work.
TxVueFichier::TxVueFichier(QWidget* parent) : TxVue(parent) {}

TxVueFichier::~TxVueFichier()
{
    // Order matters. Saving reads both the grid and the source, so it comes first. The grid is a
    // child widget that Qt deletes after this body, when FSource is already gone, hence the null
    // source handed to it before the reset.
    SauverDisposition();
    if (FGrille)
        FGrille->SetSource(nullptr);
    FDisposition.reset();
    FSource.reset();
}

// ----- Building ------------------------------------------------------------------

void TxVueFichier::Construire()
{
    // While it is -1 the whole bar counts as the left side. It takes the bar's length once «
    // Effacer les filtres » is added: 5 for a screen with a form and no buttons of its own.
    FDebutDroite = -1;
    if (AvecFiche()) {
        AjouterBouton(QStringLiteral("NOUVEAU"), LibelleNouveau(), GlypheAjouter, TxGenreBouton::gbPrimaire);
        AjouterBoutonsApresNouveau();
        AjouterBouton(QStringLiteral("OUVRIR"), Traduire(QStringLiteral("Ouvrir")), GlypheModifier, TxGenreBouton::gbSecondaire);
        AjouterBoutonsApresOuvrir();
        AjouterBouton(QStringLiteral("SUPPRIMER"), Traduire(QStringLiteral("Supprimer")), GlypheSupprimer, TxGenreBouton::gbDanger);
    }
    AjouterBoutonsActions();
    AjouterBouton(QStringLiteral("ACTUALISER"), Traduire(QStringLiteral("Actualiser")), GlypheActualiser, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("EFFACER"), Traduire(QStringLiteral("Effacer les filtres")), GlypheFermer,
                  TxGenreBouton::gbSecondaire);
    FDebutDroite = int(FBarre.size());
    AjouterBouton(QStringLiteral("EXPORTER"), Traduire(QStringLiteral("Exporter")), GlypheEnregistrer, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("IMPRIMER"), Traduire(QStringLiteral("Imprimer")), GlypheImprimer, TxGenreBouton::gbSecondaire);
    if (TZov_Bouton* b = Bouton(QStringLiteral("IMPRIMER")))
        b->SetAvecMenu(AvecMenuImprimer());
    // Made without AjouterBouton, so it is in neither FBoutons nor FBarre: Bouton does not find
    // it, and Placer alone decides when it shows.
    FBtPlus = new TZov_Bouton(this);
    FBtPlus->setObjectName(QStringLiteral("Plus"));
    FBtPlus->SetLibelle(Traduire(QStringLiteral("Plus")));
    FBtPlus->SetGenre(TxGenreBouton::gbSecondaire);
    FBtPlus->SetAvecMenu(true);
    FBtPlus->setToolTip(Traduire(QStringLiteral("Les actions que la largeur de l'écran ne laisse pas dans la barre")));
    FBtPlus->OnClick = [this](QObject*) { ClicPlus(); };
    FBtPlus->hide();
    // « Nouveau » has its key, said where the pointer rests.
    for (const QString& cle : ClesNouveau())
        if (TZov_Bouton* b = Bouton(cle))
            b->setToolTip(Format(Traduire(QStringLiteral("%s (Ctrl+N)")), {b->Libelle()}));
    // Runs before the grid exists: MajBoutonsDeLigne then finds no current row and turns the row
    // buttons off, and Placer returns at once.
    MajDroitsBarre();

    // The source must stand before DefinirColonnes, since AjouterColonne writes into it, and
    // FDisposition before DispositionStandard, which empties its rules.
    FSource = std::make_unique<TxSourceListe>(SqlListe(), ChampCle());
    FSource->DefinirSqlCles(SqlCles());
    FSource->DefinirColonnesLegeres(ColonnesLegeres());
    FDisposition = std::make_unique<TxDispositionListe>();
    DefinirColonnes();
    FGenerationZones = GenerationZones();

    FGrille = new TxGrilleListe(this);
    FGrille->SetSource(FSource.get());
    // The grid receives the address of the rules inside FDisposition, so that object must not be
    // replaced while the grid uses it.
    FGrille->SetRegles(&FDisposition->Regles());
    ColonnesDesRegles();
    FGrille->NomLigne = NomSingulier();
    FGrille->NomLignes = NomPluriel();
    FGrille->MessageVide = Format(Traduire(Feminin() ? QStringLiteral("Aucune %s ne correspond aux critères.")
                                                     : QStringLiteral("Aucun %s ne correspond aux critères.")),
                                  {NomSingulier()});
    // No criteria: where the first row comes from; criteria: which ones.
    FGrille->NommerCriteres = true;
    // The message names the button by its present label: a feminine « facture » gives « Aucune
    // facture pour l'instant : « Nouveau » crée la première. » A screen without that button gets
    // the short sentence.
    if (TZov_Bouton* nouveau = Bouton(QStringLiteral("NOUVEAU")))
        FGrille->MessageSansCritere =
            Format(Traduire(Feminin() ? QStringLiteral("Aucune %s pour l'instant : « %s » crée la première.")
                                      : QStringLiteral("Aucun %s pour l'instant : « %s » crée le premier.")),
                   {NomSingulier(), nouveau->Libelle()});
    else
        FGrille->MessageSansCritere = Format(Traduire(Feminin() ? QStringLiteral("Aucune %s pour l'instant.")
                                                                : QStringLiteral("Aucun %s pour l'instant.")),
                                             {NomSingulier()});

    FGrille->OnActiverLigne = [this](QObject*, int ligne) { OuvrirLigne(ligne); };
    FGrille->OnLigneChangee = [this](QObject*, int) { MajBoutonsDeLigne(); };
    FGrille->OnActionsLigne = [this](QObject*, QMenu* menu, int) { AjouterActionsDeLigne(menu); };
    // A change only raises the flag; the layout is written by SauverDisposition when the view
    // closes, not at each move of a column.
    FGrille->OnDispositionChangee = [this](QObject*) { FDispositionSale = true; };
    FGrille->OnEnregistrerVue = [this](QObject*) { EnregistrerVue(); };
    FGrille->OnReinitialiser = [this](QObject*) { Reinitialiser(); };
    FGrille->OnExporter = [this](QObject*) { ExporterLaListe(); };
    FGrille->OnGererVues = [this](QObject*) {
        // True is taken as a change to keep. Views and query alter what is read, so they call for
        // a new reading; the rules further down need only their columns and a repaint.
        if (xGererVues(Cle(), FSource.get(), FGrille, FDisposition.get())) {
            FDispositionSale = true;
            Rafraichir();
        }
    };
    FGrille->OnRequete = [this](QObject*) {
        if (xEditerRequete(FSource.get())) {
            FDispositionSale = true;
            Rafraichir();
        }
    };
    FGrille->OnRegles = [this](QObject*) {
        if (xEditerRegles(FDisposition->Regles(), FSource.get())) {
            FDispositionSale = true;
            ColonnesDesRegles();
            FGrille->update();
        }
    };
    // Comes once source, grid and FDisposition are joined, since it writes to all three; the
    // columns of the rules are then worked out again from what it left.
    DispositionStandard();
    ColonnesDesRegles();
}

void TxVueFichier::MajDroitsBarre()
{
    const std::pair<const char*, TxDroit> droits[] = {
        {"NOUVEAU", dCreer}, {"SUPPRIMER", dSupprimer}, {"EXPORTER", dExporter}, {"IMPRIMER", dImprimer}};
    for (const auto& [cle, droit] : droits)
        if (TZov_Bouton* b = Bouton(QString::fromLatin1(cle))) {
            b->setEnabled(Autorise(Cle(), droit));
            // The right has just settled the button's state, so the old note « off for want of a
            // row » is dropped. MajBoutonsDeLigne notes it again only for a button that is on;
            // with a stale note, choosing a row would light a button the right refuses.
            FEteintsSansLigne.remove(b->Cle());
        }
    MajBoutonsDeLigne();
    // The print button goes when the screen prints neither its list nor documents. The bar is laid
    // out again only when that answer changes.
    const bool sans = Bouton(QStringLiteral("IMPRIMER")) && !ImprimeLaListe() && !ImprimeDesDocuments();
    if (sans != FSansImpression) {
        FSansImpression = sans;
        Placer();
    }
}

// FBoutons serves the search by key, FBarre keeps the display order together with the separators,
// and the view, as Qt parent, deletes the widget. The key is captured by copy because the click
// comes later.
TZov_Bouton* TxVueFichier::AjouterBouton(const QString& cle, const QString& libelle, int glyphe, TxGenreBouton genre)
{
    auto* b = new TZov_Bouton(this);
    b->SetCle(cle);
    b->SetLibelle(libelle);
    b->SetGlyphe(glyphe);
    b->SetGenre(genre);
    b->OnClick = [this, cle](QObject*) { ClicBouton(cle); };
    FBoutons << b;
    FBarre << b;
    return b;
}

void TxVueFichier::AjouterSeparateur()
{
    auto* f = new TZov_Filet(this);
    f->SetVertical(true);
    FBarre << f;
}

// Ignores case and gives nullptr for a key the screen lacks, so callers test the result before
// using it.
TZov_Bouton* TxVueFichier::Bouton(const QString& cle) const
{
    for (TZov_Bouton* b : FBoutons)
        if (b->Cle().compare(cle, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// Writes the bar's order as text, hidden buttons included. A screen with a form and no additions
// gives NOUVEAU,OUVRIR,SUPPRIMER,ACTUALISER,EFFACER,>,EXPORTER,IMPRIMER, where > opens the right
// side; a | would be a separator.
QString TxVueFichier::ClesBarre() const
{
    QStringList r;
    for (int i = 0; i < FBarre.size(); ++i) {
        if (i == FDebutDroite)
            r << QStringLiteral(">");
        auto* b = qobject_cast<TZov_Bouton*>(FBarre[i]);
        r << (b ? b->Cle() : QStringLiteral("|"));
    }
    return r.join(u',');
}

// The column lives in FSource, so the returned pointer must not be kept across ChangerSource.
TxColonneListe* TxVueFichier::AjouterColonne(const QString& nom, const QString& titre, TxTypeColonne type, int largeur,
                                             bool visible, bool protegee)
{
    TxColonneListe* c = FSource->AjouterColonne(nom, titre, type, largeur);
    c->Visible = visible;
    c->Protegee = protegee;
    return c;
}

void TxVueFichier::AjouterColonnesZones(const QString& emplacement, const QString& sousType)
{
    // An empty sousType goes on as an empty list, not as a list holding one empty name.
    const QStringList types = sousType.isEmpty() ? QStringList() : QStringList{sousType};
    for (auto& c : TxZones::ColonnesListe(emplacement, Traduire(QStringLiteral("Supplément")), types))
        FSource->AjouterColonne(std::move(c));
}

void TxVueFichier::ChangerSource(const QString& sqlBase, const QString& champCle)
{
    // Keeps the old source alive to the end of the call, since the grid points to it until
    // SetSource. If a step throws, it goes back in place, the grid is given it again and the
    // caller still gets the error.
    std::unique_ptr<TxSourceListe> ancienne = std::move(FSource);
    try {
        // Put in FSource before the columns are defined, because AjouterColonne adds to whatever
        // source is there.
        FSource = std::make_unique<TxSourceListe>(sqlBase, champCle);
        DefinirColonnes();
        FGenerationZones = GenerationZones();
        FGrille->SetSource(FSource.get());
        DispositionStandard();
        ColonnesDesRegles();
    } catch (...) {
        FSource = std::move(ancienne);
        FGrille->SetSource(FSource.get());
        throw;
    }
}

// ----- Placement ---------------------------------------------------------------------

void TxVueFichier::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

// Lays the right side from the edge inwards, then the left side in the room that remains; buttons
// that do not fit go to FBoutonsCaches for « Plus ». The header and the grid share the height
// below. All sizes go through Echelle.
void TxVueFichier::Placer()
{
    if (!FGrille)
        return;
    const int m = Echelle(12), y0 = Echelle(12), h = Echelle(Mesures().HauteurBouton), ecart = Echelle(6);
    int x = m, r = width() - m;
    // A button asks for its own width, at least 80 before scaling; anything else in the bar is a
    // separator of 7.
    auto largeur = [&](QWidget* w) {
        auto* b = qobject_cast<TZov_Bouton*>(w);
        return b ? std::max(b->LargeurSouhaitee(), Echelle(80)) : Echelle(7);
    };
    TZov_Bouton* cache = FSansImpression ? Bouton(QStringLiteral("IMPRIMER")) : nullptr;
    // Hidden here and skipped in each loop below, so that it takes no room and does not turn up in
    // « Plus ».
    if (cache)
        cache->setVisible(false);
    auto montrer = [&](QWidget* w, int gauche, int l) {
        if (qobject_cast<TZov_Bouton*>(w))
            w->setGeometry(gauche, y0, l, h);
        else
            w->setGeometry(gauche, y0 + Echelle(4), l, h - Echelle(8));
        w->setVisible(true);
    };
    const int finGauche = FDebutDroite >= 0 ? std::min<int>(FDebutDroite, int(FBarre.size())) : int(FBarre.size());
    // What does not fit goes, in order, to « Plus » at the end of the left
    // side: every action stays in reach, and no separator is left without
    // buttons on both of its sides.
    FBoutonsCaches.clear();
    QVector<QWidget*> cachesGauche, cachesDroite;
    // Goes from the last item to the first, hence prepend, which keeps the left-out ones in
    // reading order. A narrower item may still fit after a wider one did not.
    for (int i = int(FBarre.size()) - 1; i >= finGauche; --i) {
        if (FBarre[i] == cache)
            continue;
        const int l = largeur(FBarre[i]);
        if (r - l < m) {
            cachesDroite.prepend(FBarre[i]);
        } else {
            montrer(FBarre[i], r - l, l);
            r -= l + ecart;
        }
    }
    // Example at scale 1, buttons of 80, width 400, two buttons on the right: r ends at 388 - 172
    // = 216. Three on the left need 258, one gap too many, and 12 + 258 - 6 = 264 passes 216, so «
    // Plus » is needed and limite is 216 - 80 - 6 = 130. The first button ends at 92 and shows;
    // the second would end at 178 and hides.
    int besoin = 0;
    for (int i = 0; i < finGauche; ++i)
        if (FBarre[i] != cache)
            besoin += largeur(FBarre[i]) + ecart;
    const int lPlus = std::max(FBtPlus->LargeurSouhaitee(), Echelle(80));
    const bool plus = !cachesDroite.isEmpty() || x + besoin - ecart > r;
    const int limite = plus ? r - lPlus - ecart : r;
    bool plein = false;
    QWidget* dernier = nullptr; // the last item shown on the left
    for (int i = 0; i < finGauche; ++i) {
        if (FBarre[i] == cache)
            continue;
        const int l = largeur(FBarre[i]);
        const bool bouton = qobject_cast<TZov_Bouton*>(FBarre[i]) != nullptr;
        // Once one item is refused all those after it follow, even narrower ones, so that « Plus »
        // carries on the bar in its own order.
        plein = plein || x + l > limite;
        if (plein) {
            cachesGauche << FBarre[i];
            continue;
        }
        // A separator shows only after a button.
        if (!bouton && (!dernier || !qobject_cast<TZov_Bouton*>(dernier))) {
            FBarre[i]->setVisible(false);
            continue;
        }
        montrer(FBarre[i], x, l);
        x += l + ecart;
        dernier = FBarre[i];
    }
    // Nor last on the left.
    if (dernier && !qobject_cast<TZov_Bouton*>(dernier)) {
        dernier->setVisible(false);
        // Gives the separator's room back, so that « Plus » stands where it was.
        x -= largeur(dernier) + ecart;
    }
    for (QWidget* w : cachesGauche + cachesDroite) {
        w->setVisible(false);
        // Separators are hidden too but only buttons enter the menu; were separators alone left
        // out, « Plus » would stay hidden.
        if (auto* b = qobject_cast<TZov_Bouton*>(w))
            FBoutonsCaches << b;
    }
    if (plus && !FBoutonsCaches.isEmpty())
        montrer(FBtPlus, x, lPlus);
    else
        FBtPlus->setVisible(false);
    int y = y0 + Echelle(44);
    const int hh = Echelle(HauteurEntete());
    // A header height of zero means no header and no extra gap. The corner given to QRect lies
    // inside the rectangle, hence the minus one: at scale 1 a width of 400 runs from 12 to 387,
    // that is 376 pixels.
    if (hh > 0) {
        PlacerEntete(QRect(QPoint(m, y), QPoint(width() - m - 1, y + hh - 1)));
        y += hh + ecart;
    }
    // A window too low for the bar and the header would give a negative height; max stops it at
    // zero.
    FGrille->setGeometry(Echelle(12), y, width() - Echelle(24), std::max(0, height() - y - Echelle(12)));
    // Tab as the screen reads: the toolbar left to right (« Plus » in its
    // place), the header, the grid.
    OrdonnerTabulationParLecture(this);
}

// ----- Layout ------------------------------------------------------------------------

void TxVueFichier::DispositionStandard()
{
    FSource->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    FSource->DefinirRegroupement({});
    TxOptionsListe o = TxOptionsListe::Defaut();
    o.ColonnesFigees = 1;
    FGrille->AppliquerOptions(o);
    // Emptied in place and not replaced, as the grid was handed the address of this container.
    FDisposition->Regles().clear();
}

// Writes the options to FDisposition and to the grid alike, so both start from the same choice.
void TxVueFichier::OptionsStandard(int figees, bool totaux)
{
    FDisposition->Options = TxOptionsListe::Defaut();
    FDisposition->Options.ColonnesFigees = figees;
    FDisposition->Options.AvecTotaux = totaux;
    FGrille->AppliquerOptions(FDisposition->Options);
}

void TxVueFichier::ColonnesDesRegles()
{
    // Tells the source which columns the rules look at. To be called after each change of the
    // rules, or the source would go on with the previous names.
    QStringList noms;
    for (const auto& r : FDisposition->Regles())
        noms << r->Colonne;
    FSource->DefinirColonnesLues(noms);
}

void TxVueFichier::ChargerDisposition()
{
    QString nom;
    // && stops at the first false, so an imposed layout is looked for only when the account may
    // not modify the shared ones. It goes before the person's own saved state; with neither, the
    // layout in place stays.
    FImposee = !TxDispositions::DroitCommunes(dModifier) && TxDispositions::ChargerImposee(Cle(), *FDisposition, nom);
    FGrille->DispositionFigee = FImposee;
    if (FImposee || TxDispositions::ChargerEtat(Cle(), *FDisposition)) {
        FDisposition->Appliquer(*FSource, false);
        FGrille->AppliquerOptions(FDisposition->Options);
        FGrille->SetRegles(&FDisposition->Regles());
        ColonnesDesRegles();
    }
    // Lowered last, so that a change signalled while the layout was being applied does not pass
    // for one made by the person.
    FDispositionSale = false;
}

void TxVueFichier::SauverDisposition()
{
    // An unchanged or imposed layout is not written. The flag falls only after the write:
    // PeutFermer followed by the destructor saves once, and a write that throws leaves the flag
    // up.
    if (!FDispositionSale || FImposee || !FSource || !FGrille)
        return;
    FDisposition->Capturer(*FSource, false);
    FDisposition->Options = FGrille->LireOptions();
    TxDispositions::EnregistrerEtat(Cle(), *FDisposition);
    FDispositionSale = false;
}

void TxVueFichier::EnregistrerVue()
{
    QString nom;
    // Cancelling or a blank name ends here, before the layout is captured.
    if (!SaisirTexte(Traduire(QStringLiteral("Enregistrer la disposition")),
                     Traduire(QStringLiteral("Nom de la disposition (elle vous sera propre) :")), nom)
        || Rogner(nom).isEmpty())
        return;
    try {
        FDisposition->Capturer(*FSource, true);
        FDisposition->Options = FGrille->LireOptions();
        TxDispositions::EnregistrerNommee(Cle(), Rogner(nom), *FDisposition, false);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire(QStringLiteral("L'enregistrement")),
                                        TxObjet::La(Format(Traduire(QStringLiteral("disposition « %s »")), {Rogner(nom)}))));
        return;
    }
    Informer(Format(Traduire(QStringLiteral("Disposition « %s » enregistrée.")), {Rogner(nom)}));
}

void TxVueFichier::Reinitialiser()
{
    if (!Confirmer(TxPhrase::DuProgramme(Traduire(QStringLiteral("Revenir à la disposition standard de cet écran ?")) + QStringLiteral("\r\n")
                       + Traduire(QStringLiteral("Vos colonnes, largeurs et tris personnalisés seront oubliés."))),
                   {}, TxGenreBouton::gbPrimaire))
        return;
    TxDispositions::OublierEtat(Cle());
    FSource->DefinirSqlBase(SqlListe());
    DefinirColonnes();
    // Noted together with the new columns, otherwise VerifierZones would rebuild them again at the
    // next activation.
    FGenerationZones = GenerationZones();
    DispositionStandard();
    FGrille->SetRegles(&FDisposition->Regles());
    ColonnesDesRegles();
    // Lowered so that closing the screen does not write back the state just forgotten.
    FDispositionSale = false;
    Rafraichir();
}

void TxVueFichier::BasculerTotaux()
{
    FGrille->SetAvecTotaux(!FGrille->AvecTotaux());
    FDispositionSale = true;
}

// ----- Life ---------------------------------------------------------------------------

void TxVueFichier::VerifierZones()
{
    // The columns were built from one generation of the extra fields; while the number is the same
    // they still hold and nothing is read again.
    if (GenerationZones() == FGenerationZones)
        return;
    FGenerationZones = GenerationZones();
    // Captured from the old columns and applied to the new ones, so that the layout in use
    // survives the rebuilding; the order of these steps cannot change.
    FDisposition->Capturer(*FSource, true);
    FSource->DefinirSqlBase(SqlListe());
    DefinirColonnes();
    FDisposition->Appliquer(*FSource, true);
    Rafraichir();
}

// Takes the filters left for this screen and erases them at once, so they serve a single
// activation. They are copied into paires first, because erase ends the iterator. False, with
// paires untouched, means none were waiting.
bool TxVueFichier::PrendreFiltres(QVector<TxPaireFiltre>& paires)
{
    auto& attente = FiltresEnAttente();
    const QString cle = QLocale().toUpper(Cle());
    auto it = attente.find(cle);
    if (it == attente.end())
        return false;
    paires = it.value();
    attente.erase(it);
    FiltresRecus(paires);
    return true;
}

void TxVueFichier::Activer()
{
    TxVue::Activer();
    Placer();
    if (!FGrille)
        return;
    try {
        VerifierZones();
        QVector<TxPaireFiltre> paires;
        const bool pris = PrendreFiltres(paires);
        // Reads for a screen that wants it each time, for a source not loaded yet, or for filters
        // received; otherwise coming back finds the rows as they were.
        if (RechargerAChaqueActivation() || !FSource->Charge() || pris) {
            ChargerDisposition();
            if (pris) {
                // Every column is cleared first, so that a filter from the saved layout does not
                // narrow the result asked for. A received name that matches no column is passed
                // over.
                for (const auto& c : FSource->Colonnes())
                    c->Filtre.clear();
                for (const auto& [nom, texte] : paires)
                    if (TxColonneListe* c = FSource->Colonne(nom))
                        c->Filtre = texte;
                // ChargerDisposition has just lowered the flag; the received filters count as a
                // change of layout, so it goes up again.
                FDispositionSale = true;
            }
            Rafraichir();
        }
    } catch (const std::exception& e) {
        // The server away while the list gets ready: it says so, and reads
        // again at the return.
        if (!EstServeurPerdu(e))
            throw;
        FSource->PoserServeurAbsent();
        FGrille->Reprendre();
    }
    if (FGrille->focusPolicy() != Qt::NoFocus && FGrille->isVisible())
        FGrille->setFocus();
}

bool TxVueFichier::PeutFermer()
{
    if (!TxVue::PeutFermer())
        return false;
    // Comes after the base class has agreed, so a refused closing writes nothing.
    SauverDisposition();
    return true;
}

void TxVueFichier::Rafraichir()
{
    if (!FGrille)
        return;
    TxSablier sablier;
    // Passes the key of a row just created, or an empty key when there is none to go to.
    FGrille->Rafraichir(CleCreee());
}

QStringList TxVueFichier::ClesDeLigne()
{
    // These actions need a current row. A screen may lack some of the buttons: MajBoutonsDeLigne
    // skips the missing ones.
    return {QStringLiteral("OUVRIR"), QStringLiteral("SUPPRIMER"), QStringLiteral("COPIER"), QStringLiteral("TRANSFERER"),
            QStringLiteral("BORDEREAU")};
}

// Turns off the row buttons when no row is current, and notes in FEteintsSansLigne those it turned
// off itself; only these come back on. SUPPRIMER refused by a right is already off, is not noted,
// and stays off when row 0 is chosen; an allowed one goes off at row -1 and returns at row 0.
void TxVueFichier::MajBoutonsDeLigne()
{
    const bool ligne = FGrille && FGrille->LigneCourante() >= 0;
    for (const QString& cle : ClesDeLigne()) {
        TZov_Bouton* b = Bouton(cle);
        if (!b)
            continue;
        if (!ligne) {
            if (b->isEnabled()) {
                b->setEnabled(false);
                FEteintsSansLigne.insert(cle);
            }
        } else if (FEteintsSansLigne.remove(cle)) {
            b->setEnabled(true);
        }
    }
}

QString TxVueFichier::CleCreee()
{
    // Each save is looked at once: a later refresh keeps the row the
    // person has moved to since.
    const TxDernierEnregistrement& d = DernierEnregistrement();
    // The same number as last time means no new save. After a creation numbered 7, one refresh can
    // return its row; the following ones return an empty key until the number changes.
    if (d.Numero == FNumeroVu)
        return {};
    // Noted before the tests below, so that a mere change, or a save of another screen's form, is
    // not examined again either.
    FNumeroVu = d.Numero;
    if (!d.Creation || d.CleEnreg.isEmpty())
        return {};
    for (const QString& fiche : FichesMontrees())
        if (!fiche.isEmpty() && fiche.compare(d.CleVue, Qt::CaseInsensitive) == 0)
            return CleDeLigneCreee(d.CleVue, d.CleEnreg);
    return {};
}

QStringList TxVueFichier::FichesMontrees()
{
    // A creation made in either of these forms counts as a new row of this list; CleCreee skips an
    // empty form key.
    return {CleFiche(), Cle()};
}

void TxVueFichier::OuvrirFiltree(const QString& cleEcran, const QStringList& colonnes, const QStringList& filtres,
                                 bool devant)
{
    QVector<TxPaireFiltre> paires;
    // Stops at the shorter list: three columns with two filters give two pairs.
    for (qsizetype i = 0; i < std::min(colonnes.size(), filtres.size()); ++i)
        paires.append({colonnes[i], filtres[i]});
    const QString cle = QLocale().toUpper(cleEcran);
    FiltresEnAttente().insert(cle, paires);
    // On leaving, by an exception too, removes what the screen did not take, so the filters do not
    // fall on some later opening. The screen must therefore be activated before the hook returns.
    // If PrendreFiltres already took them, there is nothing left to remove.
    struct Oubli {
        QString Cle;
        ~Oubli() { FiltresEnAttente().remove(Cle); }
    } oubli{cle};
    if (devant && SurOuvrirDevant)
        SurOuvrirDevant(cleEcran);
    else if (SurOuvrirEcran)
        SurOuvrirEcran(cleEcran);
}

// ----- Toolbar and rows -----------------------------------------------------------

QString TxVueFichier::LibelleNouveau() { return Traduire(QStringLiteral("Nouveau")); }

void TxVueFichier::ClicBouton(const QString& cle)
{
    // A screen's own action and a refresh work from its date fields: one
    // that does not read stops them, never its previous date.
    const bool commun = cle == QLatin1String("NOUVEAU") || cle == QLatin1String("OUVRIR") || cle == QLatin1String("SUPPRIMER")
                        || cle == QLatin1String("EFFACER") || cle == QLatin1String("EXPORTER") || cle == QLatin1String("IMPRIMER");
    // ACTUALISER is not among the common keys, so it is checked like the screen's own.
    if (!commun && !xDatesLisibles(this))
        return;
    // The screen answers first: true means it dealt with the key, so it can replace a common
    // action as well as add one. The keys are compared in their exact case from here on, unlike in
    // Bouton.
    if (ExecuterAction(cle))
        return;
    if (cle == QLatin1String("NOUVEAU")) {
        if (SurOuvrirFiche && ExigerDroit(Cle(), dCreer))
            SurOuvrirFiche(CleFiche(), QString(), Cle());
    } else if (cle == QLatin1String("OUVRIR")) {
        OuvrirLigne(FGrille->LigneCourante());
    } else if (cle == QLatin1String("SUPPRIMER")) {
        SupprimerLigne();
    } else if (cle == QLatin1String("ACTUALISER")) {
        Rafraichir();
    } else if (cle == QLatin1String("EFFACER")) {
        FGrille->ViderFiltres();
    } else if (cle == QLatin1String("EXPORTER")) {
        ExporterLaListe();
    } else if (cle == QLatin1String("IMPRIMER")) {
        ClicImprimer();
    }
}

QString TxVueFichier::CleDeLigne(int ligne) { return FSource->Cle(ligne); }

void TxVueFichier::OuvrirLigne(int ligne)
{
    if (ligne < 0 || !SurOuvrirFiche)
        return;
    // An empty form key means there is no form to open; OuvrirSansFiche then takes the row, and
    // here it just tells the person.
    if (CleFiche().isEmpty())
        OuvrirSansFiche(ligne);
    else
        SurOuvrirFiche(CleFiche(), CleDeLigne(ligne), Cle());
}

void TxVueFichier::OuvrirSansFiche(int)
{
    Informer(Format(Traduire(QStringLiteral("La fiche « %s » reste à écrire. La liste, elle, est déjà utilisable.")),
                    {NomSingulier()}));
}

QString TxVueFichier::NomAvecArticle(const QString& nom, bool feminin) { return TxObjet::Defini(nom, feminin).Texte(); }

// Tries CODE, then NUMERO if the first is absent or blank, and may return an empty text; each
// column is looked for before its value is read, as lists differ. ConfirmerSuppression then asks
// without a code.
QString TxVueFichier::CodeDeLigne(int ligne) const
{
    QString c;
    if (FSource->Colonne(QStringLiteral("CODE")))
        c = Rogner(FSource->Valeur(ligne, QStringLiteral("CODE")));
    if (c.isEmpty() && FSource->Colonne(QStringLiteral("NUMERO")))
        c = Rogner(FSource->Valeur(ligne, QStringLiteral("NUMERO")));
    return c;
}

TxObjet TxVueFichier::DesignationLigne(int ligne) { return ObjetListe().Suivi(CodeDeLigne(ligne)); }

bool TxVueFichier::ConfirmerSuppression(int ligne)
{
    const QString c = CodeDeLigne(ligne);
    const QString nom = NomAvecArticle(NomSingulier(), Feminin());
    const QString q = c.isEmpty() ? Format(Traduire(QStringLiteral("Supprimer %s ?")), {nom})
                                  : Format(Traduire(QStringLiteral("Supprimer %s « %s » ?")), {nom, c});
    return Confirmer(TxPhrase::DuProgramme(q), {}, TxGenreBouton::gbDanger);
}

void TxVueFichier::SupprimerLigne()
{
    const int ligne = FGrille->LigneCourante();
    // A row number at or past the count is refused like no row at all, and the right is asked only
    // for a real row.
    if (ligne < 0 || ligne >= FSource->NbLignes() || !ExigerDroit(Cle(), dSupprimer))
        return;
    if (!ConfirmerSuppression(ligne))
        return;
    // Named for the list's wait should its answer be lost.
    const TxActe acte(DesignationLigne(ligne), TxVerbeEnregistrement::veSupprime);
    try {
        // Ends with the try block, whereas acte lives on through the error message and the
        // refresh.
        const TxDroitNomme droit(Cle(), dSupprimer);
        // False stops without a message or a new reading.
        if (!SupprimerCle(CleDeLigne(ligne)))
            return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire(QStringLiteral("La suppression")), DesignationLigne(ligne)));
        return;
    }
    Rafraichir();
}

// ----- Printing ----------------------------------------------------------------------------

bool TxVueFichier::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    if (TxVue::TraiterTouche(touche, shift))
        return true;
    // F3 counts only without Shift, Ctrl or Alt, and only if the list prints. Setting touche to 0
    // marks the key as used; the base class had its turn first.
    if (touche == Qt::Key_F3 && !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && ImprimeLaListe()) {
        ImprimerLaListe();
        touche = 0;
        return true;
    }
    // Ctrl+N does what « Nouveau » does, wherever the keyboard is in the list.
    if (touche == Qt::Key_N && (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        // With no such button on the bar the key is left untouched for others.
        const QVector<TZov_Bouton*> nouveaux = BoutonsNouveau();
        if (nouveaux.isEmpty())
            return false;
        touche = 0;
        // Several buttons open a menu, even if some are off. A single one is clicked if it is on,
        // by its own key, so a screen's special creation runs too.
        if (nouveaux.size() > 1)
            OffrirNouveau();
        else if (nouveaux.first()->isEnabled())
            ClicBouton(nouveaux.first()->Cle());
        else
            ExigerDroit(Cle(), dCreer); // says which right is missing
        return true;
    }
    return false;
}

QVector<TZov_Bouton*> TxVueFichier::BoutonsNouveau() const
{
    QVector<TZov_Bouton*> r;
    // The cast is there because ClesNouveau is not const. The order is that of the keys, which
    // decides the first entry of OffrirNouveau.
    for (const QString& cle : const_cast<TxVueFichier*>(this)->ClesNouveau())
        if (TZov_Bouton* b = Bouton(cle); b && SurLaBarre(b))
            r << b;
    return r;
}

QVector<TZov_Bouton*> TxVueFichier::BoutonsDeLigne()
{
    const QStringList cles = ClesDeLigne();
    QVector<TZov_Bouton*> r;
    // Goes through the buttons and not through the keys, so the row menu keeps the order in which
    // the toolbar was built.
    for (TZov_Bouton* b : std::as_const(FBoutons))
        if (cles.contains(b->Cle()) && SurLaBarre(b))
            r << b;
    return r;
}

void TxVueFichier::AjouterActionsDeLigne(QMenu* menu)
{
    for (TZov_Bouton* b : BoutonsDeLigne()) {
        QAction* a = menu->addAction(b->Libelle());
        // Copies the button's state as it is now, so a missing right shows in the menu as on the
        // bar.
        a->setEnabled(b->isEnabled());
        const QString cle = b->Cle();
        // If the menu is deleted before the action runs, garde reads null and the pointer's place
        // serves instead. FPointMenu is set only while ClicBouton works, so that a menu opened by
        // the action through PointMenu appears where the row menu stood.
        QPointer<QMenu> garde(menu);
        connect(a, &QAction::triggered, this, [this, cle, garde] {
            FPointMenu = garde ? garde->pos() : QCursor::pos();
            ClicBouton(cle);
            FPointMenu.reset();
        });
    }
}

QPoint TxVueFichier::PointMenu(const QWidget* bouton) const
{
    // Set only during a row-menu action. Otherwise the menu hangs from the lower left corner of
    // bouton, which must then not be null.
    if (FPointMenu)
        return *FPointMenu;
    return bouton->mapToGlobal(QPoint(0, bouton->height()));
}

// Several ways to create: their menu under the first, its first entry
// current, so that Ctrl+N then Enter makes the usual one.
void TxVueFichier::OffrirNouveau()
{
    const QVector<TZov_Bouton*> nouveaux = BoutonsNouveau();
    if (!FMenuNouveau)
        FMenuNouveau = new QMenu(this);
    // One menu is kept and refilled each time, so labels and states are those of the moment. The
    // list of buttons must not be empty, since its first one places the menu; TraiterTouche calls
    // with at least two.
    FMenuNouveau->clear();
    for (TZov_Bouton* b : nouveaux) {
        QAction* a = FMenuNouveau->addAction(b->Libelle());
        a->setEnabled(b->isEnabled());
        const QString cle = b->Cle();
        connect(a, &QAction::triggered, this, [this, cle] { ClicBouton(cle); });
    }
    TZov_Bouton* premier = nouveaux.first();
    // A button that Placer left out has no place on screen, so « Plus » gives the point.
    QWidget* ancre = premier->isHidden() ? static_cast<QWidget*>(FBtPlus) : premier;
    const QPoint p = ancre->mapToGlobal(QPoint(0, ancre->height()));
    OuvrirMenu(FMenuNouveau, p.x(), p.y());
    // Entries that are off are passed over; if all are, none becomes current.
    for (QAction* a : FMenuNouveau->actions())
        if (a->isEnabled()) {
            FMenuNouveau->setActiveAction(a);
            break;
        }
}

void TxVueFichier::ClicPlus()
{
    if (!FMenuPlus)
        FMenuPlus = new QMenu(this);
    FMenuPlus->clear();
    for (TZov_Bouton* b : std::as_const(FBoutonsCaches)) {
        QAction* a = FMenuPlus->addAction(b->Libelle());
        a->setEnabled(b->isEnabled());
        const QString cle = b->Cle();
        // Turns null if the button is deleted while the menu is open; the action then still runs
        // from its copied key.
        QPointer<TZov_Bouton> garde(b);
        connect(a, &QAction::triggered, this, [this, cle, garde] {
            // A button that opens its own menu opens it where « Plus » stands.
            if (garde)
                garde->setGeometry(FBtPlus->geometry());
            ClicBouton(cle);
        });
    }
    const QPoint p = FBtPlus->mapToGlobal(QPoint(0, FBtPlus->height()));
    OuvrirMenu(FMenuPlus, p.x(), p.y());
}

void TxVueFichier::ClicImprimer()
{
    // Kept in a member because the menu entries carry an index into it, which ImprimerDepuisMenu
    // reads when one is chosen.
    FDocsImprimer = DocumentsImprimables();
    TZov_Bouton* b = Bouton(QStringLiteral("IMPRIMER"));
    // The documents belong to a row: with none current, or no documents at all, there is nothing
    // to choose and the list is printed directly.
    if (FDocsImprimer.isEmpty() || FGrille->LigneCourante() < 0 || !b) {
        ImprimerLaListe();
        return;
    }
    if (!FMenuImprimer)
        FMenuImprimer = new QMenu(this);
    FMenuImprimer->clear();
    if (ImprimeLaListe())
        FMenuImprimer->addAction(Traduire(QStringLiteral("La liste")), this, [this] { ImprimerDepuisMenu(-1); });
    for (int i = 0; i < FDocsImprimer.size(); ++i)
        FMenuImprimer->addAction(FDocsImprimer[i].second, this, [this, i] { ImprimerDepuisMenu(i); });
    const QPoint p = b->mapToGlobal(QPoint(0, b->height()));
    OuvrirMenu(FMenuImprimer, p.x(), p.y());
}

void TxVueFichier::ImprimerDepuisMenu(int tag)
{
    // -1 is the entry « La liste ». With two documents, 0 and 1 run their own action, and an index
    // past the end prints the list.
    if (tag < 0 || tag >= FDocsImprimer.size())
        ImprimerLaListe();
    else
        ExecuterAction(FDocsImprimer[tag].first);
}

bool TxVueFichier::ImprimeLaListe()
{
    const QString type = TypeEdition();
    if (report::EstTypeListe(type))
        return true;
    // A template the garage drew itself for this list. Read again only when
    // the templates' folder or the type's own folder changed: every list asks
    // as it opens.
    struct TxVu {
        QDateTime Racine, Type;
        bool Imprime = false;
    };
    // Shared by all the list screens, under the folder and the type joined by a bar. An answer
    // stands while both noted times equal those on disk; a change in either one makes the
    // templates be read again.
    static QHash<QString, TxVu> vus;
    try {
        const QString dossier = report::DossierModelesCourant();
        const QDateTime racine = QFileInfo(dossier).lastModified();
        const QDateTime propre = QFileInfo(dossier + u'/' + type).lastModified();
        const QString cle = dossier + u'|' + type;
        const auto i = vus.constFind(cle);
        if (i != vus.cend() && i->Racine == racine && i->Type == propre)
            return i->Imprime;
        report::TxParametrages p;
        const bool imprime = report::ParametragesDuType(type, p);
        vus.insert(cle, {racine, propre, imprime});
        return imprime;
    } catch (const std::exception&) {
        // An error counts as no list to print and is not stored, so the next call tries again.
        return false;
    }
}

QString TxVueFichier::TitreImpressionListe() { return Format(Traduire(QStringLiteral("LISTE DES %s")), {NomPluriel().toUpper()}); }

void TxVueFichier::ImprimerLaListe()
{
    if (!ImprimeLaListe()) {
        // Only the rows' documents print here.
        Informer(Format(Traduire(QStringLiteral("Choisissez d'abord %s à imprimer.")), {NomAvecArticle(NomSingulier(), Feminin())}));
        return;
    }
    // Both rights are needed, because the printed list shows the same rows as the screen.
    if (!ExigerDroit(Cle(), dImprimer) || !ExigerDroit(Cle(), dVoir))
        return;
    TxDemandeImpression d = DemandeListe();
    const int ligne = FGrille->LigneCourante();
    // The current row gives the code, or its key when the list has no CODE column or the code is
    // empty, and the address for mail if there is an EMAIL column. Without a row these stay empty.
    if (ligne >= 0) {
        if (FSource->Colonne(QStringLiteral("CODE")))
            d.CodeCourant = FSource->Valeur(ligne, QStringLiteral("CODE"));
        if (d.CodeCourant.isEmpty())
            d.CodeCourant = CleDeLigne(ligne);
        if (FSource->Colonne(QStringLiteral("EMAIL")))
            d.Courriel = Rogner(FSource->Valeur(ligne, QStringLiteral("EMAIL")));
    }
    CompleterDemandeListe(d, FSource.get(), FGrille, NomPluriel());
}

TxDemandeImpression TxVueFichier::DemandeListe()
{
    TxDemandeImpression d;
    d.TypeEdition = TypeEdition();
    // A screen without a title is named by its plural.
    d.LibelleType = Titre().isEmpty() ? NomPluriel() : Titre();
    d.Titre = TitreImpressionListe();
    d.Proprietaire = window();
    d.Table = TableSource();
    return d;
}

bool TxVueFichier::DemandeApercu(TxDemandeImpression& demande)
{
    if (!ImprimeLaListe())
        return false;
    // A view made just for the preview has not been through Activer, so the saved layout is loaded
    // here, before the selection is taken from the source.
    ChargerDisposition();
    demande = DemandeListe();
    PoserSelectionListe(demande, FSource->Selection({}), FSource.get());
    // demande is filled even when the list has no row; the false answer is what tells the caller.
    return FSource->ALignes();
}

void PoserSelectionListe(TxDemandeImpression& demande, const TxSelectionListe& selection, const TxSourceListe* source)
{
    demande.Sql = selection.Sql;
    demande.Criteres = selection.Criteres;
    demande.OrdreSql = selection.OrdreSql;
    demande.Valeurs = selection.Valeurs;
    // One line per column, its name and its title, such as CODE=Code, so that the report can show
    // titles in place of field names.
    QStringList noms;
    for (const auto& c : source->Colonnes())
        noms << c->Nom + u'=' + c->Titre;
    demande.NomsEnClair = noms.join(u'\n');
}

bool xDemandeListeEcran(const QString& cleEcran, TxDemandeImpression& demande)
{
    const TxClasseVue classe = TxRegistreVues::Classe(cleEcran);
    // The view has no parent, so unique_ptr deletes it on return. An unknown key leaves it null,
    // and the cast then gives null as for a screen of another sort: both return false.
    std::unique_ptr<TxVue> vue(classe ? classe(nullptr) : nullptr);
    auto* liste = dynamic_cast<TxVueFichier*>(vue.get());
    if (!liste)
        return false;
    // The key comes first, because DemandeApercu looks up the saved layout under it.
    liste->SetCle(cleEcran);
    return liste->DemandeApercu(demande);
}

void CompleterDemandeListe(TxDemandeImpression& demande, TxSourceListe* source, TxGrilleListe* grille,
                           const QString& nomPluriel)
{
    // The reading is brought to its end first, since the row count and the ceiling test below
    // speak of the whole list. Past the ceiling nothing prints and the source's own message is
    // shown.
    source->TerminerLecture();
    if (source->PlafondDepasse()) {
        Alerter(TxPhrase::DuProgramme(source->ErreurLecture()));
        return;
    }
    if (!SurImprimer) {
        ActionABrancher(Traduire("Imprimer"));
        return;
    }
    QStringList cles;
    const int nbSel = grille->NbSelection(), nb = source->NbLignes();
    // The question makes sense only for a real part of the list: 3 rows out of 120 ask, while 1
    // row or all 120 print the whole list. cles left empty means every row.
    if (nbSel > 1 && nbSel < nb
        && Confirmer(Format(Traduire(QStringLiteral("Imprimer seulement les %d lignes sélectionnées ?")) + QStringLiteral("\r\n")
                                + Traduire(QStringLiteral("Répondre Non imprime les %s lignes de la liste.")),
                            {nbSel, Milliers(nb)}),
                     {}, TxGenreBouton::gbPrimaire))
        cles = grille->ClesSelectionnees();
    const TxSelectionListe s = source->Selection(cles);
    PoserSelectionListe(demande, s, source);
    // Chosen rows win over filters, and filters over the whole list, so the printed line tells how
    // the rows were picked.
    if (!cles.isEmpty())
        demande.Selection = Format(Traduire(QStringLiteral("Sélection : %d %s")), {int(cles.size()), nomPluriel});
    else if (!s.Criteres.isEmpty())
        demande.Selection = Format(Traduire(QStringLiteral("Liste filtrée : %s %s")), {Milliers(nb), nomPluriel});
    else
        demande.Selection = Format(Traduire(QStringLiteral("Toute la liste : %s %s")), {Milliers(nb), nomPluriel});
    SurImprimer(demande);
}

// ----- Export ----------------------------------------------------------------------------------

bool ConfirmerPlafondClasseur(TxSourceListe* source, int nbLignes, int& maxLignes)
{
    // 0 means no cut; it changes only if the person accepts the shortened export.
    maxLignes = 0;
    if (nbLignes <= 0) {
        source->TerminerLecture();
        // INT_MAX marks a reading stopped at the ceiling, whose true count is not known; it leads
        // to the question below, worded without a count. A positive nbLignes from the caller
        // avoids this reading.
        nbLignes = source->PlafondDepasse() ? INT_MAX : source->NbLignes();
    }
    if (nbLignes <= MaxLignesClasseur)
        return true;
    QString q = nbLignes == INT_MAX
                    ? Format(Traduire(QStringLiteral("Cette liste dépasse %s lignes, et un classeur Excel n'en contient que %s.")),
                             {Milliers(PlafondLignesListe), Milliers(MaxLignesClasseur)})
                    : Format(Traduire(QStringLiteral("Cette liste compte %s lignes, et un classeur Excel n'en contient que %s.")),
                             {Milliers(nbLignes), Milliers(MaxLignesClasseur)});
    q += QStringLiteral("\r\n\r\n")
         + Format(Traduire(QStringLiteral("Exporter seulement les %s premières lignes, dans l'ordre de la liste ? "
                                          "Pour tout exporter, choisissez le format CSV.")),
                  {Milliers(MaxLignesClasseur)});
    if (!Confirmer(TxPhrase::DuProgramme(q), {}, TxGenreBouton::gbPrimaire))
        return false;
    maxLignes = MaxLignesClasseur;
    return true;
}

void TxVueFichier::ExporterLaListe()
{
    if (!ExigerDroit(Cle(), dExporter))
        return;
    QString fichier;
    int index = 0;
    if (!DemanderFichierExport(this, Format(Traduire(QStringLiteral("Exporter la liste : %s")), {NomPluriel()}),
                               TxExportListe::FiltreDialogue(), NomPluriel(), fichier, index)
        || fichier.isEmpty())
        return;
    TxFormatExport format = feXlsx;
    // The typed name and the chosen filter settle the format together, and the name may come back
    // changed, so the limit is tested only afterwards.
    fichier = TxExportListe::FichierDuFormat(fichier, {feXlsx, feCsv, feJson}, index, format);
    int limite = 0;
    // Only a workbook has a limit of rows; CSV and JSON leave with limite at 0.
    if (format == feXlsx && !ConfirmerPlafondClasseur(FSource.get(), 0, limite))
        return;
    int n = 0;
    try {
        // The file leaves with what the dossier lets this account do now.
        ExigerDroitEnVigueur(Cle(), dExporter);
        // Ends with the try block, so the ordinary pointer is back before an error or the result
        // is shown.
        TxSablier sablier;
        n = TxExportListe::Exporter(*FSource, fichier, format, {}, limite);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire(QStringLiteral("L'export")), TxObjet::La(Format(Traduire(QStringLiteral("liste « %s »")), {NomPluriel()}))));
        return;
    }
    Informer(TxPhrase::DuProgramme(Format(Traduire(QStringLiteral("%s lignes exportées vers :")), {Milliers(n)}) + QStringLiteral("\r\n") + fichier));
}

// Gives the table of a plain select, in the case it was written: "select * from Articles" gives
// Articles. Anything after the name, as in "SELECT * FROM ARTICLES A", brings a space that the
// test refuses, and the result is empty. Only ASCII letters, digits, _ and $ pass.
QString TxVueFichier::TableDuSelect(const QString& sql)
{
    const QString t = Rogner(sql);
    static const QString debut = QStringLiteral("SELECT * FROM ");
    if (!t.toUpper().startsWith(debut))
        return {};
    const QString r = Rogner(t.mid(debut.size()));
    if (r.isEmpty())
        return {};
    for (QChar c : r)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'$')
            return {};
    return r;
}

// Gives 0 when there is no grid, no current row, or a key that is not a whole number: "12" gives
// 12, "AB12" gives 0.
qint64 TxVueFichier::IdCourant() const
{
    const int l = Grille() ? Grille()->LigneCourante() : -1;
    if (l < 0 || l >= Source()->NbLignes())
        return 0;
    bool ok = false;
    const qint64 id = Source()->Cle(l).toLongLong(&ok);
    return ok ? id : 0;
}

QVector<qint64> TxVueFichier::IdsChoisis() const
{
    QVector<qint64> ids;
    if (Grille())
        for (const QString& c : Grille()->ClesSelectionnees())
            ids.push_back(c.toLongLong());
    // With no selected row the current one stands for the choice, if its number is above zero; the
    // result can still be empty, which callers must expect.
    if (ids.isEmpty())
        if (const qint64 id = IdCourant(); id > 0)
            ids.push_back(id);
    return ids;
}

} // namespace zov
