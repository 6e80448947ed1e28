#pragma once

// The names of the metadata attributes the importers set: the standard ones
// of the metadata index, and the importers' own plain-word names.
namespace MetadataAttributes {

inline constexpr const char *title = "kMDItemTitle";
inline constexpr const char *displayName = "kMDItemDisplayName";
inline constexpr const char *description = "kMDItemDescription";
inline constexpr const char *kind = "kMDItemKind";
inline constexpr const char *identifier = "kMDItemIdentifier";
inline constexpr const char *contentCreationDate = "kMDItemContentCreationDate";
inline constexpr const char *contentModificationDate = "kMDItemContentModificationDate";
inline constexpr const char *comment = "kMDItemComment";
inline constexpr const char *contactKeywords = "kMDItemContactKeywords";
inline constexpr const char *phoneNumbers = "kMDItemPhoneNumbers";
inline constexpr const char *durationSeconds = "kMDItemDurationSeconds";

} // namespace MetadataAttributes
