// A block's height and attributes, and the template's header: page,
// margins, default font, identity.
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"
#include "report/language/Valeur.h"

#include <cmath>

namespace zov::report {

// Sets one block's height and brings the rest of the template into line with it. Every check comes
// before the undo step, so a refused height leaves nothing to undo.
void TxConcepteur::HauteurBloc(int32_t indice, double hauteur)
{
    ExigerModifiable();
    ExigerBloc(indice);
    // Must precede the sign test: a NaN compares false with zero and would pass it.
    ExigerFinies(QStringLiteral("Hauteur d'un bloc"), {hauteur});
    if (hauteur < 0)
        throw ExReport(QStringLiteral("La hauteur d'un bloc ne peut pas être négative"));
    TxBloc& b = *FModele->Blocs[size_t(indice)];
    // A difference under 1e-9 counts as no change, so setting 20 on a block already at 20 adds no
    // undo step.
    if (std::abs(b.Hauteur - hauteur) < 1e-9)
        return;
    Memoriser();
    b.Hauteur = hauteur;
    // Linked frames follow the new heights in the same step.
    ReparerLiens(*FModele);
    // Zone references are positions in a block's list, so the selection is set again in case the
    // repair altered those lists.
    PoserSelection(FSelection);
    Modifier();
}

void TxConcepteur::AttributsBloc(int32_t indice, TxAttributsBloc attributs)
{
    ExigerModifiable();
    ExigerBloc(indice);
    TxBloc& b = *FModele->Blocs[size_t(indice)];
    TxAttributsBloc nouveaux;
    // Copying only these four attributes drops anything else the caller passes, abVide included.
    for (TxAttributBloc a : {abNonImprime, abSautAvant, abSautApres, abBasDePage})
        if (attributs.Contient(a))
            nouveaux.Ajouter(a);
    // Only the script decides that a block is empty.
    if (b.Attributs.Contient(abVide))
        nouveaux.Ajouter(abVide);
    // The filtered set is compared, so a request that differs only by abVide ends here without an
    // undo step.
    if (nouveaux == b.Attributs)
        return;
    Memoriser();
    b.Attributs = nouveaux;
    Modifier();
}

TxEnteteModele TxConcepteur::Entete() const
{
    ExigerModele();
    const TxModele& m = *FModele;
    // The values are matched to fields by position. The margins run top, right, bottom, left, and
    // since the neighbours are also measures, a swap would go unnoticed.
    return {m.TypeEdition, m.Numero, m.Libelle, m.LargeurPage, m.HauteurPage, m.MargeHaut, m.MargeDroite,
            m.MargeBas, m.MargeGauche, m.PoliceParDefaut, m.TailleParDefaut};
}

void TxConcepteur::DefinirEntete(const TxEnteteModele& e)
{
    ExigerModifiable();
    // Non-finite values are refused first, because a NaN would slip through the comparisons below.
    ExigerFinies(QStringLiteral("Mise en page"), {e.LargeurPage, e.HauteurPage, e.MargeHaut, e.MargeDroite,
                                                  e.MargeBas, e.MargeGauche, e.Taille});
    if (e.LargeurPage <= 0 || e.HauteurPage <= 0)
        throw ExReport(QStringLiteral("Le format de la page doit avoir une largeur et une hauteur"));
    if (e.MargeHaut < 0 || e.MargeDroite < 0 || e.MargeBas < 0 || e.MargeGauche < 0)
        throw ExReport(QStringLiteral("Une marge ne peut pas être négative"));
    // The trimmed name is tested because the trimmed name is stored: a font made only of spaces is
    // refused.
    if (Rogner(e.Police).isEmpty() || e.Taille <= 0)
        throw ExReport(QStringLiteral("La police par défaut doit avoir un nom et une taille"));
    if (e.Numero < 0)
        throw ExReport(QStringLiteral("Le numéro du paramétrage ne peut pas être négatif"));
    Memoriser();
    TxModele& m = *FModele;
    m.TypeEdition = Rogner(e.TypeEdition);
    m.Numero = e.Numero;
    m.Libelle = e.Libelle;
    m.LargeurPage = e.LargeurPage;
    m.HauteurPage = e.HauteurPage;
    m.MargeHaut = e.MargeHaut;
    m.MargeDroite = e.MargeDroite;
    m.MargeBas = e.MargeBas;
    m.MargeGauche = e.MargeGauche;
    m.PoliceParDefaut = Rogner(e.Police);
    m.TailleParDefaut = e.Taille;
    Modifier();
}

} // namespace zov::report
