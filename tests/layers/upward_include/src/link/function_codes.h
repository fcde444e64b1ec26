namespace uplink::codes {
}  // namespace uplink::codes
