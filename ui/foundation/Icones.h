/*
 * Gives the icons names as integer constants and declares the lookup that turns a code into the
 * glyph to draw. A screen passes one of the constants to GlypheIcone and draws the character it
 * gets back. The constants run in ascending order without duplicates, and all lie in Unicode's
 * Private Use Area (U+E000 to U+F8FF), so a code has no standard character behind it and shows the
 * intended picture only in a font made for it.
 */
#pragma once
// Icon glyphs. Screens name icons by the code points of the original icon
// font; on Linux they are drawn with Material Icons, through this table.
#include <QVector>

#include <cstdint>

namespace zov {

// Code points, by what they show.
inline constexpr int GlypheMenu = 0xE700;
// The drop-down field draws this on its button when Tapable does not hold. The code of the down
// chevron comes before that of the up one.
inline constexpr int GlypheChevronBas = 0xE70D;
inline constexpr int GlypheChevronHaut = 0xE70E;
// On the manage button of a drop-down field, this stands for a field with a chosen item.
inline constexpr int GlypheModifier = 0xE70F;
// The same manage button shows this one while no item is chosen.
inline constexpr int GlypheAjouter = 0xE710;
inline constexpr int GlypheAnnuler = 0xE711;
inline constexpr int GlypheReglages = 0xE713;
inline constexpr int GlypheCourriel = 0xE715;
inline constexpr int GlyphePersonnes = 0xE716;
inline constexpr int GlypheZoom = 0xE71E;
// Takes the place of the down chevron on a drop-down field where Tapable holds.
inline constexpr int GlypheLoupe = 0xE721;
inline constexpr int GlyphePieceJointe = 0xE723;
// Right comes before left here, while the chevrons at 0xE76B and 0xE76C run left then right: take
// the direction from the name, never by adding 1 to a code.
inline constexpr int GlypheFlecheDroite = 0xE72A;
inline constexpr int GlypheFlecheGauche = 0xE72B;
inline constexpr int GlypheActualiser = 0xE72C;
inline constexpr int GlypheCadenas = 0xE72E;
inline constexpr int GlypheCaseVide = 0xE739;
inline constexpr int GlypheCaseCochee = 0xE73A;
inline constexpr int GlypheCoche = 0xE73E;
inline constexpr int GlypheImprimer = 0xE749;
// Up comes before down for these arrows, the reverse of the two vertical chevrons.
inline constexpr int GlypheFlecheHaut = 0xE74A;
inline constexpr int GlypheFlecheBas = 0xE74B;
inline constexpr int GlypheSupprimer = 0xE74D;
inline constexpr int GlypheEnregistrer = 0xE74E;
inline constexpr int GlypheChevronGauche = 0xE76B;
inline constexpr int GlypheChevronDroite = 0xE76C;
inline constexpr int GlyphePleinEcran = 0xE777;
inline constexpr int GlyphePersonne = 0xE77B;
inline constexpr int GlypheErreur = 0xE783;
inline constexpr int GlypheCalendrier = 0xE787;
inline constexpr int GlyphePalette = 0xE790;
inline constexpr int GlypheRetablir = 0xE7A6;
inline constexpr int GlypheDefaire = 0xE7A7;
inline constexpr int GlypheColis = 0xE7B8;
inline constexpr int GlypheAttention = 0xE7BA;
inline constexpr int GlypheChariot = 0xE7BF;
inline constexpr int GlypheRemplissage = 0xE7E6;
inline constexpr int GlypheMarcheArret = 0xE7E8;
inline constexpr int GlypheCarteContact = 0xE7ED;
inline constexpr int GlypheAdministration = 0xE7EF;
inline constexpr int GlypheEcran = 0xE7F4;
inline constexpr int GlypheOrdinateurPortable = 0xE7F8;
inline constexpr int GlypheVoiture = 0xE804;
inline constexpr int GlyphePanier = 0xE806;
inline constexpr int GlypheVignettes = 0xE80A;
inline constexpr int GlypheAccueil = 0xE80F;
inline constexpr int GlypheHistorique = 0xE81C;
inline constexpr int GlypheCalques = 0xE81E;
inline constexpr int GlypheBanque = 0xE825;
inline constexpr int GlypheDossierOuvert = 0xE838;
inline constexpr int GlypheVoir = 0xE890;
inline constexpr int GlypheBloc = 0xE8A1;
inline constexpr int GlyphePlaque = 0xE8A4;
inline constexpr int GlypheDocument = 0xE8A5;
inline constexpr int GlypheBasculer = 0xE8AB;
inline constexpr int GlypheTexte = 0xE8AC;
inline constexpr int GlypheSouris = 0xE8B0;
inline constexpr int GlypheImporter = 0xE8B5;
inline constexpr int GlypheImage = 0xE8B9;
inline constexpr int GlypheFermer = 0xE8BB;
inline constexpr int GlypheMessage = 0xE8BD;
inline constexpr int GlypheConditions = 0xE8C7;
inline constexpr int GlypheCopier = 0xE8C8;
inline constexpr int GlyphePolice = 0xE8D2;
inline constexpr int GlypheCouleurTexte = 0xE8D3;
inline constexpr int GlypheParcourir = 0xE8DA;
inline constexpr int GlypheItalique = 0xE8DB;
inline constexpr int GlypheSouligne = 0xE8DC;
inline constexpr int GlypheGras = 0xE8DD;
// The three alignments run right, centre, left, so a loop over the codes meets them in the reverse
// of the usual toolbar order.
inline constexpr int GlypheAlignerDroite = 0xE8E2;
inline constexpr int GlypheCentrer = 0xE8E3;
inline constexpr int GlypheAlignerGauche = 0xE8E4;
inline constexpr int GlypheTaillePolice = 0xE8E9;
inline constexpr int GlypheEtiquette = 0xE8EC;
inline constexpr int GlypheFormule = 0xE8EF;
inline constexpr int GlypheBibliotheque = 0xE8F1;
inline constexpr int GlypheListe = 0xE8FD;
inline constexpr int GlypheApercuACote = 0xE90D;
inline constexpr int GlypheReparation = 0xE90F;
inline constexpr int GlyphePhoto = 0xE91B;
inline constexpr int GlypheCode = 0xE943;
inline constexpr int GlypheEclair = 0xE945;
inline constexpr int GlypheInfo = 0xE946;
inline constexpr int GlypheDiscussion = 0xE99A;
inline constexpr int GlypheStatistiques = 0xE9D9;
// From here the codes are widely spaced, up to 0xF7AF; a range check on 0xE7xx to 0xE9xx would
// miss these last ones.
inline constexpr int GlypheDossier = 0xEB9F;
inline constexpr int GlypheVitesse = 0xEC4A;
inline constexpr int GlypheDisque = 0xEDA2;
inline constexpr int GlypheExporter = 0xEDE1;
inline constexpr int GlypheFichier = 0xEE94;
inline constexpr int GlypheDeconnexion = 0xF3B1;
inline constexpr int GlypheTrait = 0xF7AF;
// (end of the code points)

// The glyph drawn for a code point: its Material Icons glyph when the code
// is in the table, else the code itself (0 for a code of 0 or less).
char32_t GlypheIcone(int code);
// The code points of the table, ascending.
QVector<int> CodesIcones();

} // namespace zov
