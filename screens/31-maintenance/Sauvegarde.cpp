#include "screens/31-maintenance/Sauvegarde.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "maintenance/EcransAdministration.h"
#include "ui/forms/Tableau.h"
#include "screens/31-maintenance/ControlesAdministration.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Icones.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace zov {

namespace {

const QString ClePage = QStringLiteral("ADMIN.SAUVEGARDE");

QString JjMmAaaaHhNn(DateHeure d) { return d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

} // namespace

TxVueSauvegarde::TxVueSauvegarde(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Sauvegarde et restauration"));
    Construire();
}

QString TxVueSauvegarde::TitreOnglet() { return Traduire("Sauvegarde"); }

void TxVueSauvegarde::Construire()
{
    FEtiDossiers = CreerEtiquette(this, TxRoleTexte::rtFaible, Traduire("Les dossiers de cette installation. La sauvegarde est faite par le serveur "
                                            "Firebird lui-même et déposée dans le répertoire _Sauvegardes de la racine des "
                                            "données."));
    FTabDossiers = new TZov_Tableau(this);
    FTabDossiers->SetLectureSeule(true);
    FTabDossiers->SetLignesLibres(false);
    FTabDossiers->SetMessageVide(Traduire("Aucun dossier connu de ce poste."));
    FTabDossiers->DefinirColonnes({ColonneTableau(QStringLiteral("CODE"), Traduire("Dossier"), 110, ceFige),
                                   ColonneTableau(QStringLiteral("NOM"), Traduire("Raison sociale"), 260, ceFige),
                                   ColonneTableau(QStringLiteral("DERNIERE"), Traduire("Dernière sauvegarde"), 170, ceFige),
                                   ColonneTableau(QStringLiteral("BASE"), Traduire("Base (vue du serveur)"), 320, ceFige)});
    FTabDossiers->OnLireCellule = [this](QObject*, int l, int c) { return CelluleDossier(l, c); };
    FTabDossiers->OnLigneChangee = [this](QObject*, int) { MajBoutons(); };

    FBtSauver = CreerBouton(this, Traduire("Sauvegarder ce dossier"), GlypheEnregistrer, TxGenreBouton::gbPrimaire, [this] { ClicSauver(); });
    FBtToutSauver = CreerBouton(this, Traduire("Tout sauvegarder"), GlypheEnregistrer, TxGenreBouton::gbSecondaire, [this] { ClicToutSauver(); });

    FEtiSauvegardes = CreerEtiquette(this, TxRoleTexte::rtFaible, Traduire("Les sauvegardes présentes, la plus récente en premier. Restaurer crée toujours "
                                               "un NOUVEAU dossier : rien n'est jamais remplacé."));
    FTabSauvegardes = new TZov_Tableau(this);
    FTabSauvegardes->SetLectureSeule(true);
    FTabSauvegardes->SetLignesLibres(false);
    FTabSauvegardes->SetMessageVide(Traduire("Aucune sauvegarde pour l'instant."));
    FTabSauvegardes->DefinirColonnes({ColonneTableau(QStringLiteral("CODE"), Traduire("Dossier"), 110, ceFige),
                                      ColonneTableau(QStringLiteral("QUAND"), Traduire("Sauvegardée le"), 170, ceFige),
                                      ColonneTableau(QStringLiteral("TAILLE"), Traduire("Taille"), 90, ceFige),
                                      ColonneTableau(QStringLiteral("FICHIER"), Traduire("Fichier"), 390, ceFige)});
    FTabSauvegardes->OnLireCellule = [this](QObject*, int l, int c) { return CelluleSauvegarde(l, c); };
    FTabSauvegardes->OnLigneChangee = [this](QObject*, int) { MajBoutons(); };
    FTabSauvegardes->OnClicDroit = [this](QObject*, int l, int x, int y) {
        ClicDroitSauvegarde(l, FTabSauvegardes->mapToGlobal(QPoint(x, y)));
    };

    FBtRestaurer = CreerBouton(this, Traduire("Restaurer vers un nouveau dossier…"), GlypheFlecheGauche, TxGenreBouton::gbSecondaire,
                          [this] { ClicRestaurer(); });
    FBtSupprimer = CreerBouton(this, Traduire("Supprimer cette sauvegarde"), GlypheSupprimer, TxGenreBouton::gbDanger,
                          [this] { ClicSupprimer(); });
    FBtActualiser = CreerBouton(this, Traduire("Actualiser"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicActualiser(); });

    FEtiEtat = CreerEtiquette(this, TxRoleTexte::rtFaible, QString());

    FMenu = new QMenu(this);
    FMnuOuvrir = FMenu->addAction(Traduire("Ouvrir le répertoire"), this, [this] { ClicOuvrirRepertoire(); });
    FMnuRestaurer = FMenu->addAction(Traduire("Restaurer..."), this, [this] { ClicRestaurer(); });
    FMnuSupprimer = FMenu->addAction(Traduire("Supprimer..."), this, [this] { ClicSupprimer(); });
    MajBoutons();
}

void TxVueSauvegarde::Activer()
{
    TxVue::Activer();
    Recharger();
}

void TxVueSauvegarde::Rafraichir() { Recharger(); }

void TxVueSauvegarde::Recharger()
{
    FDossiers = TxConnexion::Dossiers();
    FSauvegardes = TxSauvegardes::Lister();
    FDernieres = DernieresSauvegardes(FSauvegardes);
    FTabDossiers->SetNbLignes(int(FDossiers.size()));
    FTabSauvegardes->SetNbLignes(int(FSauvegardes.size()));
    FTabDossiers->update();
    FTabSauvegardes->update();
    MajBoutons();
}

QString TxVueSauvegarde::CelluleDossier(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FDossiers.size())
        return {};
    const TxDossier& d = FDossiers[ligne];
    switch (colonne) {
    case 0: return d.Code;
    case 1: return d.Nom;
    case 2: return TexteDerniereSauvegarde(FDernieres, d.Code);
    case 3: return d.Chemin;
    default: return {};
    }
}

QString TxVueSauvegarde::CelluleSauvegarde(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FSauvegardes.size())
        return {};
    const TxSauvegardeInfo& s = FSauvegardes[ligne];
    switch (colonne) {
    case 0: return s.CodeDossier;
    case 1: return s.Horodate.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case 2: return s.TailleLisible();
    case 3: return s.NomFichier;
    default: return {};
    }
}

bool TxVueSauvegarde::LigneSauvegardeValide() const
{
    const int l = FTabSauvegardes->LigneCourante();
    return l >= 0 && l < FSauvegardes.size();
}

void TxVueSauvegarde::MajBoutons()
{
    const int l = FTabDossiers->LigneCourante();
    FBtSauver->setEnabled(l >= 0 && l < FDossiers.size());
    FBtToutSauver->setEnabled(!FDossiers.isEmpty());
    FBtRestaurer->setEnabled(LigneSauvegardeValide() && Autorise(ClePage, dCreer));
    FBtSupprimer->setEnabled(LigneSauvegardeValide() && Autorise(ClePage, dSupprimer));
}

void TxVueSauvegarde::Dire(const QString& texte)
{
    FEtiEtat->SetTexte(texte);
    FEtiEtat->repaint();
}

bool TxVueSauvegarde::SauvegarderUn(const TxDossier& dossier)
{
    const TxProgresSauvegarde progres = [this, dossier](const QString& ligne) {
        Dire(Format(QStringLiteral("%s : %s"), {dossier.Code, Rogner(ligne)}));
    };
    QString fichier;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        fichier = TxSauvegardes::Sauvegarder(dossier, progres);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        Dire(QString());
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    QApplication::restoreOverrideCursor();
    Dire(Format(Traduire("%s sauvegardé : %s"), {dossier.Code, QFileInfo(fichier).fileName()}));
    return true;
}

void TxVueSauvegarde::ClicSauver()
{
    const int l = FTabDossiers->LigneCourante();
    if (l < 0 || l >= FDossiers.size())
        return;
    if (SauvegarderUn(FDossiers[l]))
        Recharger();
}

void TxVueSauvegarde::ClicToutSauver()
{
    if (FDossiers.isEmpty())
        return;
    const QVector<TxDossier> dossiers = FDossiers;
    int faits = 0;
    for (const TxDossier& d : dossiers) {
        if (!SauvegarderUn(d))
            break;
        ++faits;
    }
    Recharger();
    Dire(Format(TraduirePluriel(QStringLiteral("%d dossier sauvegardé sur %d."),
                                QStringLiteral("%d dossiers sauvegardés sur %d."), faits),
                {faits, int(FDossiers.size())}));
}

void TxVueSauvegarde::ClicRestaurer()
{
    if (!LigneSauvegardeValide() || !ExigerDroit(ClePage, dCreer))
        return;
    const TxSauvegardeInfo s = FSauvegardes[FTabSauvegardes->LigneCourante()];
    const TxPropositionRestauration p = ProposerRestauration(s);
    const QString titre = Traduire("Restaurer une sauvegarde");
    QString code = p.Code;
    if (!SaisirTexte(titre, Traduire("Code du NOUVEAU dossier - court, sans accent. Il ne doit pas exister."), code, 20))
        return;
    QString nom = p.Nom;
    if (!SaisirTexte(titre, Traduire("Raison sociale - ce qui s'affichera dans la liste de connexion"), nom, 80))
        return;
    if (!Confirmer(QuestionRestauration(s, code), {}, TxGenreBouton::gbPrimaire))
        return;
    // The code the confirmation showed: folders are case-sensitive here, "essai"
    // and "ESSAI" would be two dossiers.
    const QString voulu = Rogner(code).toUpper();
    const TxProgresSauvegarde progres = [this](const QString& ligne) {
        Dire(Format(Traduire("Restauration : %s"), {Rogner(ligne)}));
    };
    TxDossier cree;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        cree = TxSauvegardes::Restaurer(s.Fichier, voulu, Rogner(nom), progres);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        Dire(QString());
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    Recharger();
    Dire(Format(Traduire("Dossier %s créé."), {cree.Code}));
    Informer(Format(Traduire("Le dossier %s a été créé à partir de la sauvegarde. Il apparaîtra dans la liste à la prochaine "
                             "connexion : ouvrez-le, vérifiez-le, et décidez ensuite lequel garder."),
                    {cree.Code}));
}

void TxVueSauvegarde::ClicSupprimer()
{
    if (!LigneSauvegardeValide() || !ExigerDroit(ClePage, dSupprimer))
        return;
    const TxSauvegardeInfo s = FSauvegardes[FTabSauvegardes->LigneCourante()];
    if (!Confirmer(Format(Traduire("Supprimer définitivement la sauvegarde %s du %s ?"), {s.NomFichier, JjMmAaaaHhNn(s.Horodate)}),
                   {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxSauvegardes::Supprimer(s.Fichier);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    Recharger();
    Dire(Format(Traduire("%s supprimée."), {s.NomFichier}));
}

void TxVueSauvegarde::ClicActualiser()
{
    Recharger();
    Dire(QString());
}

void TxVueSauvegarde::ClicOuvrirRepertoire()
{
    if (!LigneSauvegardeValide())
        return;
    const QString fichier = FSauvegardes[FTabSauvegardes->LigneCourante()].Fichier;
    const QFileInfo f(fichier);
    QString dossier = f.path();
    if (!dossier.isEmpty() && !dossier.endsWith(u'/'))
        dossier += u'/';
    // The desktop opens the folder; no file manager selects a file the same way.
    if ((f.exists() || (!f.path().isEmpty() && QDir(f.path()).exists())) && OuvrirAvecLeBureau(f.path()))
        return;
    Dire(Format(Traduire("Le répertoire %s n'est pas accessible depuis ce poste."), {dossier}));
}

void TxVueSauvegarde::ClicDroitSauvegarde(int ligne, const QPoint& global)
{
    if (ligne < 0 || ligne >= FSauvegardes.size())
        return;
    MajBoutons();
    FMnuRestaurer->setEnabled(FBtRestaurer->isEnabled());
    FMnuSupprimer->setEnabled(FBtSupprimer->isEnabled());
    OuvrirMenu(FMenu, global.x(), global.y());
}

void TxVueSauvegarde::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueSauvegarde::Placer()
{
    if (!FEtiEtat)
        return;
    const int m = Echelle(16), w = width() - 2 * m, h = Echelle(34);
    FEtiDossiers->setGeometry(m, m, w, Echelle(36));
    int y = m + Echelle(40);
    int hd = FTabDossiers->HEnTete() + 6 * FTabDossiers->HLigne() + Echelle(4);
    FTabDossiers->setGeometry(m, y, w, hd);
    if (FTabDossiers->BesoinBarreH())
        FTabDossiers->setGeometry(m, y, w, hd + Echelle(18));
    y += FTabDossiers->height() + Echelle(8);
    FBtSauver->setGeometry(m, y, Echelle(210), h);
    FBtToutSauver->setGeometry(m + Echelle(218), y, Echelle(170), h);
    y += h + Echelle(18);
    FEtiSauvegardes->setGeometry(m, y, w, Echelle(36));
    y += Echelle(40);
    const int reste = height() - y - h - Echelle(8) - Echelle(24) - m - Echelle(8);
    FTabSauvegardes->setGeometry(m, y, w, std::max(reste, FTabSauvegardes->HEnTete() + 3 * FTabSauvegardes->HLigne()));
    y += FTabSauvegardes->height() + Echelle(8);
    FBtRestaurer->setGeometry(m, y, Echelle(260), h);
    FBtSupprimer->setGeometry(m + Echelle(268), y, Echelle(220), h);
    FBtActualiser->setGeometry(m + w - Echelle(130), y, Echelle(130), h);
    y += h + Echelle(8);
    FEtiEtat->setGeometry(m, y, w, Echelle(24));
}

} // namespace zov
