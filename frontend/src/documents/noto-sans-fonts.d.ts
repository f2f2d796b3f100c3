/** The two Noto Sans faces as base64 with a "." after every 120 characters (build-plugins/). */
declare module "virtual:noto-sans-fonts" {
  export const notoSansRegular: string;
  export const notoSansBold: string;
}
