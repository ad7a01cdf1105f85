/*
 * Adds "make active" and "make inactive" entries to a list's row menu, and can give the list a
 * saved view for each state. Brancher hooks the grid's menu; the entries remember the clicked row,
 * and on a click the keys are gathered, the user confirms, TxActifEnMasse writes the state, the
 * view refreshes and a summary appears. Separately, xCreerVuesActifs borrows the live source,
 * filters it on ACTIF to capture each view, then puts its filters back.
 */
#include "ui/lists/ActifEnMasse.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/lists/Dispositions.h"
#include "data/lists/Source.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/lists/Grille.h"

#include <QMenu>

namespace zov {

// The view is the QObject parent and deletes this object with itself.
TxMenuActif::TxMenuActif(TxVue* vue, TxGrilleListe* grille, TxCibleActif cible, const QString& cleDefaut)
    : QObject(vue), FVue(vue), FGrille(grille), FCible(cible), FCleDefaut(cleDefaut)
{
}

TxMenuActif* TxMenuActif::Brancher(TxVue* vue, TxGrilleListe* grille, TxCibleActif cible, const QString& cleDefaut)
{
    auto* m = new TxMenuActif(vue, grille, cible, cleDefaut);
    if (grille) {
        // The handler already on the grid is kept and called first by CompleterMenu, so hooks
        // chain instead of replacing one another. Calling Brancher twice on one grid would
        // therefore show the entries twice. The new handler holds m as a plain pointer and must
        // not run after m is gone.
        m->FMenuAvant = grille->OnMenuLigne;
        grille->OnMenuLigne = [m](QObject* e, QMenu* menu, int ligne) { m->CompleterMenu(e, menu, ligne); };
    }
    return m;
}

// The screen key under which the right to modify is checked; a view that is missing or has no key
// of its own falls back on FCleDefaut.
QString TxMenuActif::CleEcran() const { return FVue && !FVue->Cle().isEmpty() ? FVue->Cle() : FCleDefaut; }

// A selection takes precedence over the clicked row, which counts only when nothing is selected.
// The result is empty without a source, or when that row is negative or not read yet.
QStringList TxMenuActif::ClesVisees(int ligne) const
{
    QStringList r;
    TxSourceListe* s = FGrille ? FGrille->Source() : nullptr;
    if (!s)
        return r;
    const int n = FGrille->NbSelection();
    if (n > 2000) {
        // Beyond a page of keys, the list order is read row by row.
        r.reserve(n);
        // All rows of the list are walked, not just those selected, so the keys come out in list
        // order: 2000 selected rows still take the branch below, 2001 come here.
        const int total = s->NbLignes();
        for (int i = 0; i < total; ++i)
            if (FGrille->EstSelectionnee(i))
                r << s->Cle(i);
    } else if (n >= 1) {
        r = FGrille->ClesSelectionnees();
    } else if (ligne >= 0 && ligne < s->NbLignesLues()) {
        r << s->Cle(ligne);
    }
    return r;
}

// The direct way in: no question, no summary and no catch here, so an exception reaches the
// caller.
TxBilanActif TxMenuActif::Appliquer(bool actif, int ligne)
{
    return TxActifEnMasse::Poser(FCible, ClesVisees(ligne), actif, CleEcran());
}

void TxMenuActif::CompleterMenu(QObject* emetteur, QMenu* menu, int ligne)
{
    if (FMenuAvant)
        FMenuAvant(emetteur, menu, ligne);
    if (!menu)
        return;
    // The entries fire after this method has returned, so the clicked row is stored for
    // AppliquerDepuisMenu.
    FLigneMenu = ligne;
    const int n = FGrille ? FGrille->NbSelection() : 0;
    // With no selection the clicked row is the target, so 0 and 1 both give the singular label.
    const int nb = n < 2 ? 1 : n;
    const bool permis = Autorise(CleEcran(), dModifier);
    menu->addSeparator();
    QAction* a = menu->addAction(LibelleMenu(false, nb), this, [this] { AppliquerDepuisMenu(false); });
    a->setEnabled(permis);
    a = menu->addAction(LibelleMenu(true, nb), this, [this] { AppliquerDepuisMenu(true); });
    a->setEnabled(permis);
}

void TxMenuActif::AppliquerDepuisMenu(bool actif)
{
    // Asked again at the click, since the entries were enabled according to the right held when
    // the menu opened.
    if (!ExigerDroit(CleEcran(), dModifier))
        return;
    const QStringList cles = ClesVisees(FLigneMenu);
    if (cles.isEmpty())
        return;
    // The number in the question is that of the keys gathered, the same list that is then written.
    if (!Confirmer(TxPhrase::DuProgramme(TexteQuestion(actif, int(cles.size()), FCible)), {}, TxGenreBouton::gbPrimaire))
        return;
    TxBilanActif bilan;
    try {
        // Held to the end of the try block, so it covers the write.
        const TxDroitNomme droit(CleEcran(), dModifier);
        bilan = TxActifEnMasse::Poser(FCible, cles, actif, CleEcran());
    } catch (const std::exception& e) {
        const TxObjet fiches = cles.size() > 1
                                   ? TxObjet::Les(Format(Traduire(QStringLiteral("%d fiches sélectionnées")), {int(cles.size())}))
                                   : TxObjet::La(Traduire(QStringLiteral("fiche sélectionnée")));
        MontrerException(e, {}, EchecDe(Traduire(QStringLiteral("La mise à jour")), fiches));
        return;
    }
    // Refreshed before the summary shows, so the list behind the message is current; when no
    // record changed, the reload is spared.
    if (bilan.Changees > 0 && FVue)
        FVue->Rafraichir();
    Informer(TxPhrase::DuProgramme(TexteBilan(actif, bilan)));
}

QString TxMenuActif::LibelleMenu(bool actif, int nb)
{
    if (nb < 2)
        return Traduire(actif ? QStringLiteral("Rendre actif") : QStringLiteral("Rendre inactif"));
    return Format(Traduire(actif ? QStringLiteral("Rendre actif (%d lignes)") : QStringLiteral("Rendre inactif (%d lignes)")),
                  {nb});
}

QString TxMenuActif::TexteQuestion(bool actif, int nb, TxCibleActif cible)
{
    // Q1 and Qn are the question in the singular and plural, E1 and En the sentence explaining the
    // effect. The plural question alone carries a %d.
    struct Textes {
        const char16_t *Q1, *Qn, *E1, *En;
    };
    static const Textes clientsActifs{u"Rendre actif le client sélectionné ?", u"Rendre actifs les %d clients sélectionnés ?",
                                      u"Il revient dans la liste et se propose de nouveau dans les documents.",
                                      u"Ils reviennent dans la liste et se proposent de nouveau dans les documents."};
    static const Textes clientsInactifs{
        u"Rendre inactif le client sélectionné ?", u"Rendre inactifs les %d clients sélectionnés ?",
        u"Il disparaît de la liste et ne se propose plus dans les documents ; la vue « Inactifs » le retrouve.",
        u"Ils disparaissent de la liste et ne se proposent plus dans les documents ; la vue « Inactifs » les retrouve."};
    Textes t;
    // Each target needs a case here, because t starts without values.
    switch (cible) {
    case caArticles:
        t = actif ? Textes{u"Rendre active la pièce sélectionnée ?", u"Rendre actives les %d pièces sélectionnées ?",
                           u"Elle revient dans la liste et se prend de nouveau dans les documents sans question.",
                           u"Elles reviennent dans la liste et se prennent de nouveau dans les documents sans question."}
                  : Textes{u"Rendre inactive la pièce sélectionnée ?", u"Rendre inactives les %d pièces sélectionnées ?",
                           u"Elle disparaît de la liste ; la vue « Inactifs » la retrouve. Tapée dans un document, une pièce "
                           u"inactive demande encore une confirmation avant d'être prise.",
                           u"Elles disparaissent de la liste ; la vue « Inactifs » les retrouve. Tapée dans un document, une "
                           u"pièce inactive demande encore une confirmation avant d'être prise."};
        break;
    case caClients:
        t = actif ? clientsActifs : clientsInactifs;
        break;
    case caVehicules:
        // A vehicle borrows the client's effect sentences and replaces just the two questions. t
        // is a copy, so the shared static texts stay as they are.
        t = actif ? clientsActifs : clientsInactifs;
        t.Q1 = actif ? u"Rendre actif le véhicule sélectionné ?" : u"Rendre inactif le véhicule sélectionné ?";
        t.Qn = actif ? u"Rendre actifs les %d véhicules sélectionnés ?" : u"Rendre inactifs les %d véhicules sélectionnés ?";
        break;
    }
    QString q = TraduirePluriel(QString::fromUtf16(t.Q1), QString::fromUtf16(t.Qn), nb);
    if (nb > 1)
        q = Format(q, {nb});
    // The effect goes below the question after a blank line, singular or plural by the same count.
    return q + QStringLiteral("\r\n\r\n") + TraduirePluriel(QString::fromUtf16(t.E1), QString::fromUtf16(t.En), nb);
}

QString TxMenuActif::TexteBilan(bool actif, const TxBilanActif& bilan)
{
    // Targeted records that did not change were already in the wanted state. With 5 targeted and 3
    // changed, the text says 3 were made active and adds that 2 already were; with 5 and 5 the
    // second sentence is dropped, and with 0 changed the text counts the 5 targeted.
    const int c = bilan.Changees, v = bilan.Visees;
    if (c != 0) {
        QString t = Format(actif ? TraduirePluriel(QStringLiteral("%d fiche rendue active."),
                                                   QStringLiteral("%d fiches rendues actives."), c)
                                 : TraduirePluriel(QStringLiteral("%d fiche rendue inactive."),
                                                   QStringLiteral("%d fiches rendues inactives."), c),
                           {c});
        if (v - c > 0)
            t += u' ' + Format(TraduirePluriel(QStringLiteral("%d l'était déjà."), QStringLiteral("%d l'étaient déjà."), v - c),
                               {v - c});
        return t;
    }
    return Format(actif ? TraduirePluriel(QStringLiteral("La fiche sélectionnée était déjà active : rien n'a changé."),
                                          QStringLiteral("Les %d fiches sélectionnées étaient déjà actives : rien n'a changé."), v)
                        : TraduirePluriel(QStringLiteral("La fiche sélectionnée était déjà inactive : rien n'a changé."),
                                          QStringLiteral("Les %d fiches sélectionnées étaient déjà inactives : rien n'a changé."),
                                          v),
                  {v});
}

// Sets the filter text without reloading the source. A list without an ACTIF column is left alone.
// texteBrut keeps the French word; otherwise it is translated.
void PoserFiltreActif(TxSourceListe* source, bool actif, bool texteBrut)
{
    TxColonneListe* c = source ? source->Colonne(QStringLiteral("ACTIF")) : nullptr;
    if (!c)
        return;
    const QString mot = actif ? QStringLiteral("Oui") : QStringLiteral("Non");
    c->Filtre = texteBrut ? mot : Traduire(mot);
}

void xCreerVuesActifs(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille, bool texteBrut)
{
    if (cleListe.isEmpty() || !source || !grille || !source->Colonne(QStringLiteral("ACTIF")))
        return;
    try {
        const QString cle = QStringLiteral("LISTE.VUES_ACTIFS.") + cleListe;
        // Done once per list: after the preference is set, a view the user deletes is not created
        // again. A user without the right to create common layouts leaves the preference unset, so
        // that another can still trigger the creation.
        if (TxPreferences::Lire(cle, QString()) == QLatin1String("1") || !TxDispositions::DroitCommunes(dCreer))
            return;
        QStringList filtres;
        // Capturing reads the live source, so its filters and the visibility of ACTIF are saved
        // here and restored on both ways out.
        for (const auto& c : source->Colonnes())
            filtres << c->Filtre;
        TxColonneListe* actif = source->Colonne(QStringLiteral("ACTIF"));
        const bool visible = actif->Visible;
        actif->Visible = true;
        auto remettre = [&] {
            const auto& colonnes = source->Colonnes();
            // Filters go back by position, within the shorter of the two lists. ACTIF is looked up
            // again rather than reached through the earlier pointer.
            for (qsizetype i = 0; i < filtres.size() && i < qsizetype(colonnes.size()); ++i)
                colonnes[size_t(i)]->Filtre = filtres[i];
            if (TxColonneListe* a = source->Colonne(QStringLiteral("ACTIF")))
                a->Visible = visible;
        };
        try {
            const QVector<TxEntreeDisposition> existantes = TxDispositions::Lister(cleListe);
            for (const bool vueActifs : {true, false}) {
                const QString nom = Traduire(vueActifs ? QStringLiteral("Actifs") : QStringLiteral("Inactifs"));
                bool deja = false;
                // Names compare without regard to case, so a user's own "actifs" is kept and no
                // second one is added.
                for (const TxEntreeDisposition& e : existantes)
                    deja = deja || e.Nom.compare(nom, Qt::CaseInsensitive) == 0;
                if (deja)
                    continue;
                // Clears the user's filters, and on the second pass the ACTIF filter of the first,
                // so each view filters on its own state alone.
                for (const auto& c : source->Colonnes())
                    c->Filtre.clear();
                PoserFiltreActif(source, vueActifs, texteBrut);
                TxDispositionListe d;
                d.Capturer(*source, true);
                d.Options = grille->LireOptions();
                if (TxListeRegles* regles = grille->Regles())
                    for (const auto& r : *regles) {
                        // The layout takes ownership of the rules it is given, so each one is
                        // duplicated and the grid keeps its own. The copy goes field by field: a
                        // field added to TxRegleCouleur is lost here until it is copied too.
                        auto copie = std::make_unique<TxRegleCouleur>();
                        copie->Colonne = r->Colonne;
                        copie->Operateur = r->Operateur;
                        copie->Valeur = r->Valeur;
                        copie->Fond = r->Fond;
                        copie->Texte = r->Texte;
                        copie->Gras = r->Gras;
                        copie->Cible = r->Cible;
                        copie->Active = r->Active;
                        d.AjouterRegle(std::move(copie));
                    }
                TxDispositions::EnregistrerNommee(cleListe, nom, d, true);
            }
        } catch (...) {
            // Restored before rethrowing, because the outer catch swallows the exception and the
            // user goes on working with this source.
            remettre();
            throw;
        }
        remettre();
        // Written after both views are dealt with. If "Actifs" was saved and "Inactifs" failed,
        // the next attempt finds the first by its name and creates just the second.
        TxPreferences::Ecrire(cle, QStringLiteral("1"));
    } catch (...) {
        // Left for the next activation: the preference stays unset.
    }
}

} // namespace zov
